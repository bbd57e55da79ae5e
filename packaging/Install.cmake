# cmake --install lays the program out in one folder that holds SOUND/ and the documents
# (the program looks for them in its working directory), with a launcher in bin/, a desktop
# entry whose working directory is that folder, the icons and the AppStream metadata.
include(GNUInstallDirs)

set(QUILLFIN_APPDIR "${CMAKE_INSTALL_LIBDIR}/quillfin")

install(TARGETS quillfin RUNTIME DESTINATION "${QUILLFIN_APPDIR}")
install(DIRECTORY "${QUILLFIN_RUN_DIR}/SOUND" DESTINATION "${QUILLFIN_APPDIR}")
install(FILES "${QUILLFIN_RUN_DIR}/readme.txt" "${QUILLFIN_RUN_DIR}/whatsnew.txt" DESTINATION "${QUILLFIN_APPDIR}")
# The icon in the desktop's theme at every size it is drawn in, and as the drawing itself.
set(QUILLFIN_APP_ID org.example.quillfin)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-${size}.png
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME ${QUILLFIN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME ${QUILLFIN_APP_ID}.svg)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${QUILLFIN_APP_ID}.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The launcher and the desktop entry name the program's folder, so they are written at
# install time, when the prefix (cmake --install --prefix) is known.
install(CODE "
  set(QUILLFIN_INSTALL_APPDIR \"\${CMAKE_INSTALL_PREFIX}/${QUILLFIN_APPDIR}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/${QUILLFIN_APP_ID}.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${QUILLFIN_APP_ID}.desktop\" @ONLY)
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/quillfin-launcher.sh.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillfin\" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  message(STATUS \"Installing: desktop entry and launcher for \${QUILLFIN_INSTALL_APPDIR}\")
")

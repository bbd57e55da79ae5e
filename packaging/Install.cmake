# cmake --install lays the program out in one folder that holds SOUND/ and the documents
# (the program looks for them in its working directory), with a launcher in bin/, a desktop
# entry whose working directory is that folder, and the icon.
include(GNUInstallDirs)

set(QUILLFIN_APPDIR "${CMAKE_INSTALL_LIBDIR}/quillfin")

install(TARGETS quillfin RUNTIME DESTINATION "${QUILLFIN_APPDIR}")
install(DIRECTORY "${QUILLFIN_RUN_DIR}/SOUND" DESTINATION "${QUILLFIN_APPDIR}")
install(FILES "${QUILLFIN_RUN_DIR}/readme.txt" "${QUILLFIN_RUN_DIR}/whatsnew.txt" DESTINATION "${QUILLFIN_APPDIR}")
install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-256.png
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" RENAME quillfin.png)
install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-32.png
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps" RENAME quillfin.png)

# The launcher and the desktop entry name the program's folder, so they are written at
# install time, when the prefix (cmake --install --prefix) is known.
install(CODE "
  set(QUILLFIN_INSTALL_APPDIR \"\${CMAKE_INSTALL_PREFIX}/${QUILLFIN_APPDIR}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/quillfin.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/quillfin.desktop\" @ONLY)
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/quillfin-launcher.sh.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillfin\" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  message(STATUS \"Installing: desktop entry and launcher for \${QUILLFIN_INSTALL_APPDIR}\")
")

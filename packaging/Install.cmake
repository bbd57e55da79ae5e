# cmake --install lays the program out in one folder that holds SOUND/ and the documents
# (the program looks for them in its working directory), with a launcher in bin/ that starts
# it there, a desktop entry that runs the launcher, the icons and the AppStream metadata.
include(GNUInstallDirs)

set(QUILLFIN_APPDIR "${CMAKE_INSTALL_LIBDIR}/quillfin")

install(TARGETS quillfin RUNTIME DESTINATION "${QUILLFIN_APPDIR}")
install(DIRECTORY "${QUILLFIN_RUN_DIR}/SOUND" DESTINATION "${QUILLFIN_APPDIR}")
install(FILES "${QUILLFIN_RUN_DIR}/readme.txt" "${QUILLFIN_RUN_DIR}/whatsnew.txt" DESTINATION "${QUILLFIN_APPDIR}")
# The icon in the desktop's theme at every size it is drawn in, and as the drawing itself.
set(QUILLFIN_APP_ID org.example.quillfin)
foreach(size ${QUILLFIN_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-${size}.png
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME ${QUILLFIN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME ${QUILLFIN_APP_ID}.svg)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${QUILLFIN_APP_ID}.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The launcher goes in bin/ and starts the program in its folder, found relative to itself, so
# neither it nor the desktop entry (which runs the launcher from the PATH) names the prefix,
# and both are plain files the install manifest lists.
file(RELATIVE_PATH QUILLFIN_APPDIR_FROM_BINDIR "/${CMAKE_INSTALL_BINDIR}" "/${QUILLFIN_APPDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillfin-launcher.sh.in ${CMAKE_BINARY_DIR}/packaging/quillfin @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${QUILLFIN_APP_ID}.desktop.in ${CMAKE_BINARY_DIR}/packaging/${QUILLFIN_APP_ID}.desktop @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quillfin DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLFIN_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# cmake --install lays the program out in one folder that holds SOUND/ and the documents
# (the program looks for them in its working directory), with a launcher in bin/, a desktop
# entry whose working directory is that folder, and the icon.
include(GNUInstallDirs)

set(QUILLFIN_INSTALL_APPDIR "${CMAKE_INSTALL_FULL_LIBDIR}/quillfin")

install(TARGETS quillfin RUNTIME DESTINATION "${CMAKE_INSTALL_LIBDIR}/quillfin")
install(DIRECTORY "${QUILLFIN_RUN_DIR}/SOUND" DESTINATION "${CMAKE_INSTALL_LIBDIR}/quillfin")
install(FILES "${QUILLFIN_RUN_DIR}/readme.txt" "${QUILLFIN_RUN_DIR}/whatsnew.txt"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}/quillfin")

configure_file(${CMAKE_CURRENT_LIST_DIR}/quillfin.desktop.in ${CMAKE_BINARY_DIR}/packaging/quillfin.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillfin-launcher.sh.in ${CMAKE_BINARY_DIR}/packaging/quillfin @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillfin.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quillfin DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-256.png
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" RENAME quillfin.png)
install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-32.png
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps" RENAME quillfin.png)

# cmake --install lays the program out in one folder that holds SOUND/ and the documents
# (the program looks for them in its working directory), with a launcher in bin/ that starts
# it there, a desktop entry and the icon.
include(GNUInstallDirs)

set(QUILLFIN_APPDIR "${CMAKE_INSTALL_LIBDIR}/quillfin")

install(TARGETS quillfin RUNTIME DESTINATION "${QUILLFIN_APPDIR}")
install(DIRECTORY "${QUILLFIN_RUN_DIR}/SOUND" DESTINATION "${QUILLFIN_APPDIR}")
install(FILES "${QUILLFIN_RUN_DIR}/readme.txt" "${QUILLFIN_RUN_DIR}/whatsnew.txt" DESTINATION "${QUILLFIN_APPDIR}")
install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-256.png
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" RENAME quillfin.png)
install(FILES ${CMAKE_BINARY_DIR}/assets/images/icon-32.png
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps" RENAME quillfin.png)

# The launcher goes in bin/ and starts the program in its folder, found relative to itself, so
# neither it nor the desktop entry (which runs the launcher from the PATH) names the prefix.
file(RELATIVE_PATH QUILLFIN_APPDIR_FROM_BINDIR "/${CMAKE_INSTALL_BINDIR}" "/${QUILLFIN_APPDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillfin-launcher.sh.in ${CMAKE_BINARY_DIR}/packaging/quillfin @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillfin.desktop.in ${CMAKE_BINARY_DIR}/packaging/quillfin.desktop @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quillfin DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillfin.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

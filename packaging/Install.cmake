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
# The release it describes is the project's version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/${QUILLFIN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUILLFIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLFIN_APP_ID}.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The launcher goes in bin/ and starts the program in its folder, found relative to itself, so
# neither it nor the desktop entry (which runs the launcher from the PATH) names the prefix,
# and both are plain files the install manifest lists.
file(RELATIVE_PATH QUILLFIN_APPDIR_FROM_BINDIR "/${CMAKE_INSTALL_BINDIR}" "/${QUILLFIN_APPDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillfin-launcher.sh.in ${CMAKE_BINARY_DIR}/packaging/quillfin @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${QUILLFIN_APP_ID}.desktop.in ${CMAKE_BINARY_DIR}/packaging/${QUILLFIN_APP_ID}.desktop @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quillfin DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLFIN_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The manual page and the documents a Debian system expects in share/doc, compressed as it
# expects them (gzip -n: no name or time inside, so the same sources give the same bytes).
set(QUILLFIN_MAINTAINER "The Quillfin team <team@quillfin.example.org>")
set(QUILLFIN_DEB_VERSION "${PROJECT_VERSION}-1")
set(QUILLFIN_RELEASE_DATE "Wed, 16 Dec 2026 00:00:00 +0000")
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
set(quillfin_gzipped)
foreach(pair "${CMAKE_CURRENT_LIST_DIR}/quillfin.6|quillfin.6.gz"
             "${PROJECT_SOURCE_DIR}/docs/whatsnew.txt|changelog.gz"
             "${CMAKE_BINARY_DIR}/packaging/changelog.Debian|changelog.Debian.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 gzipped)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${gzipped}
                     COMMAND gzip -9n -c ${source} > ${CMAKE_BINARY_DIR}/packaging/${gzipped}
                     DEPENDS ${source} VERBATIM)
  list(APPEND quillfin_gzipped ${CMAKE_BINARY_DIR}/packaging/${gzipped})
endforeach()
add_custom_target(quillfin_package_docs ALL DEPENDS ${quillfin_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillfin.6.gz DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
              ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quillfin")
# lintian's view of the package, where it differs on purpose (see the file).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        RENAME quillfin)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

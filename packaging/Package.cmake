# `cpack -G DEB` in the build folder: a Debian package of what Install.cmake installs, under
# /usr. Its library dependencies are worked out by dpkg-shlibdeps (from dpkg-dev) from what the
# program links; only what it loads without linking is named here.
set(CPACK_PACKAGE_NAME quillfin)
set(CPACK_PACKAGE_VENDOR "The Quillfin team")
set(CPACK_PACKAGE_CONTACT "${QUILLFIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pocket LCD fishing game with a built-in clock")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLFIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillfin.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library, Qt's window-system plugins and the dialogs' fonts are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, qt6-qpa-plugins, fonts-liberation | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Below the summary line, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop simulator of a pocket LCD fishing game. The window is a picture of
the handheld's face, and its liquid-crystal screen switches every segment on
and off as the real one does: games A and B, the clock between games, the
sounds, and the best score of each game kept from one run to the next.")
include(CPack)

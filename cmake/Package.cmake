# `cpack -G DEB` (scripts/package) turns the install tree into a Debian package. The
# library dependencies come from dpkg-shlibdeps on the installed binary; the font and the
# OpenGL driver are run-time needs no library link shows.
set(CPACK_PACKAGE_NAME wildscope)
set(CPACK_PACKAGE_VENDOR "The Wildscope developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person hunting game with a scoped rifle")
set(CPACK_PACKAGE_DESCRIPTION
    "Hunt birds and animals in a grass forest, a desert and a snow forest through the scope
of a rifle. Mouse and keyboard, game controllers and touch are supported.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(WS_PACKAGE_MAINTAINER "The Wildscope developers <packaging@wildscope.invalid>" CACHE STRING
    "Maintainer field of the .deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and libepoxy load the OpenGL libraries at run time; fontconfig finds the font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_GENERATOR DEB)
include(CPack)

# The RPM: CPack's RPM generator over the same install rules and components as the Debian package
# (packaging/rpm/make-rpm.sh), for Fedora. Its Requires are Fedora's package names, read from the
# libraries the binaries need (rpm/Requires.cmake) rather than rpm's own reading, which would state
# sonames as the Debian build machine has them.
set(CPACK_RPM_PACKAGE_SUMMARY "Desktop launcher of a web-game portal")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-Orvix AND (Apache-2.0 OR MIT)")
set(CPACK_RPM_PACKAGE_URL "${CPACK_DEBIAN_PACKAGE_HOMEPAGE}")
set(CPACK_RPM_PACKAGE_RELEASE 1)
# Installed where the desktop entry and the command link say, never elsewhere.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
# CMake 3.25 takes rpm 4.18 for one without weak dependencies (it asks `rpm --suggests` with no
# package, which fails), so the Recommends, like the Packager, go into the RPM build file here.
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
    "Packager: ${ORVIX_MAINTAINER}"
    "Recommends: google-noto-sans-cjk-fonts"
    "Recommends: qt6-qtwayland")
configure_file(rpm/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/rpm/changelog @ONLY)
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm/changelog)
# Folders that the system's own packages hold on Fedora (filesystem, hicolor-icon-theme).
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/games /usr/share/applications /usr/share/metainfo /usr/share/man /usr/share/man/man6
    /usr/share/icons /usr/share/icons/hicolor)
foreach(_size IN ITEMS 16 22 24 32 48 64 128 256 512)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
       /usr/share/icons/hicolor/${_size}x${_size} /usr/share/icons/hicolor/${_size}x${_size}/apps)
endforeach()
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/rpm/Requires.cmake)

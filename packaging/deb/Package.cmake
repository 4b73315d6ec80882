# The Debian package: CPack's DEB generator over the build's own install rules, so the package
# is made from the build at hand without building again (scripts/package.sh).
set(_deb ${CMAKE_CURRENT_BINARY_DIR}/deb)
set(_doc ${CMAKE_INSTALL_DATADIR}/doc/orvix)
set(ORVIX_MAINTAINER "The Orvix team <packages@orvix.example>")

# Debian's documents and the manual page, compressed as Debian wants them: at the highest level
# and without a time stamp, so that a rebuild gives the same bytes.
configure_file(deb/changelog.in ${_deb}/changelog @ONLY)
configure_file(deb/orvix.6 ${_deb}/orvix.6 COPYONLY)
add_custom_command(
    OUTPUT ${_deb}/changelog.gz ${_deb}/orvix.6.gz
    COMMAND gzip -9nf ${_deb}/changelog ${_deb}/orvix.6
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/deb/changelog.in ${CMAKE_CURRENT_SOURCE_DIR}/deb/orvix.6
    COMMENT "Compressing the package's changelog and manual page"
    VERBATIM)
add_custom_target(orvix_deb_files ALL DEPENDS ${_deb}/changelog.gz ${_deb}/orvix.6.gz)

# `orvix` on the PATH is the program itself (started through the link it still finds its folder),
# in /usr/games as Debian has it for games and their launchers.
file(CREATE_LINK ../lib/orvix/Orvix ${_deb}/orvix SYMBOLIC)
set(ORVIX_EXEC /usr/games/orvix)
configure_file(${ORVIX_APP_ID}.desktop.in ${_deb}/${ORVIX_APP_ID}.desktop @ONLY)

install(FILES deb/package-install DESTINATION ${_program_dir} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${_deb}/orvix DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${_deb}/${ORVIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${_deb}/orvix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
    COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES deb/copyright ${_deb}/changelog.gz DESTINATION ${_doc}
    COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvix team")
set(CPACK_PACKAGE_CONTACT "${ORVIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop launcher of the Orvix web-game portal")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Orvix signs the player in to the portal with one or several accounts, shows"
    "the player's profile, lists the game servers that open today and tomorrow"
    "with a play or remind button each, and shows the portal's own page beside"
    "them. It polls the portal's notices and sits in the notification area.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvix.example/")
# The libraries come from the binaries (deb/Depends.cmake); the Chinese texts want a face no
# binary links, and a Wayland session without XWayland Qt's plugin, which Qt loads by itself; so
# are fcitx5's Qt 6 front end (IBus's comes with Qt) and Qt's own translations.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/deb/Depends.cmake)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk, qt6-wayland, fcitx5-frontend-qt6, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};Orvix;program;/" "${CMAKE_BINARY_DIR};Orvix;deb;/")

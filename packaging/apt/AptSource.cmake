# The players' source package orvix-apt-source: the repository's key under /usr/share/keyrings and a
# deb822 source entry naming it. The key is the publisher's and never in the tree, so the package
# is packed when publishing (make-apt-source.sh); the build writes the files around it.
# The suite is the Debian release the packages are built on: their Depends name its libraries.
file(STRINGS /etc/os-release _codename REGEX "^VERSION_CODENAME=")
string(REGEX REPLACE "^VERSION_CODENAME=\"?([^\"]*)\"?$" "\\1" _codename "${_codename}")
if(NOT _codename)
  set(_codename stable)
endif()
set(ORVIX_APT_SUITE "${_codename}" CACHE STRING
    "Suite of the APT repository: the Debian release the packages are built for")

set(_apt ${CMAKE_CURRENT_BINARY_DIR}/apt-source)
configure_file(apt/orvix.sources.in ${_apt}/orvix.sources @ONLY)
configure_file(apt/control.in ${_apt}/control @ONLY)
configure_file(apt/changelog.in ${_apt}/changelog @ONLY)
configure_file(apt/copyright ${_apt}/copyright COPYONLY)

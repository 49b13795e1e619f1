# The Debian package (CPack): everything `cmake --install` puts under a
# prefix, installed under /usr, with the package's dependencies read from
# the executables by dpkg-shlibdeps (Debian package dpkg-dev).
#
#   cd build && cpack -G DEB        # build/fernlow_<version>_<arch>.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernlow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Fernlow developers <fernlow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast, dependable viewer for GEDCOM genealogy files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Fernlow opens a GEDCOM genealogy file, never changes it, lists every person\n"
    " in a sortable table, shows a person's record as an outline, moves to\n"
    " parents, searches names and validates records against GEDCOM rules.\n"
    " fernlow-cli shows the same results to scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Qt draws the SVG window icon with a plug-in that no executable links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
include(CPack)

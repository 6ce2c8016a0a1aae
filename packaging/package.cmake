# The Debian package, made by `cpack -G DEB` in the build folder: the files
# that `cmake --install` puts in place, under /usr, with the licence note in
# the package's doc folder and the library dependencies that dpkg-shlibdeps
# reads from the program itself.
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zalpograd)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "naval salvo game for one or two players")
# The team has no e-mail address to give, so the field names the team only.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Команда Залпограда")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The long part; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zalpograd (Залпоград) is a naval game on a sea of 20 x 20 cells. Each
player arranges six ships, straight, diagonal, one T-shaped and one of two
offset rows, so that no two touch; then the players fire salvos in turns:
as many shots as their fleet has intact decks, marked first and fired at
once. Play against the computer at one of three skill levels, or two
people on one screen.
.
The game is in Russian. Licence: GPL-3.0-or-later.")
include(CPack)

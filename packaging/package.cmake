# The Debian package, made by `cpack -G DEB` in the build folder: the files
# that `cmake --install` puts in place, under /usr, with the licence note, the
# changelog and the protocol in the package's doc folder, the manual page, and
# the library dependencies that dpkg-shlibdeps reads from the program itself.
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/protocol.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page and the changelog, compressed as Debian wants them: gzip -n
# keeps the name and time out, so that every build gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zalpograd.6.in ${packaging_out}/zalpograd.6 @ONLY)
add_custom_command(OUTPUT ${packaging_out}/zalpograd.6.gz ${packaging_out}/changelog.gz
                   COMMAND ${GZIP} -9n -c zalpograd.6 > zalpograd.6.gz
                   COMMAND ${GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > changelog.gz
                   DEPENDS ${packaging_out}/zalpograd.6 ${CMAKE_CURRENT_LIST_DIR}/changelog
                   WORKING_DIRECTORY ${packaging_out} VERBATIM)
add_custom_target(packaging_docs ALL DEPENDS ${packaging_out}/zalpograd.6.gz ${packaging_out}/changelog.gz)
install(FILES ${packaging_out}/zalpograd.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Immediate binding, as Debian's hardened builds link: the program's own
# few hundred symbols cost a fraction of a millisecond at start.
target_link_options(zalpograd PRIVATE -Wl,-z,relro,-z,now)
target_link_options(zalpograd_network PRIVATE -Wl,-z,relro,-z,now)

# The package alone puts the program in /usr/games and carries the lintian
# overrides; see deb_staging.cmake.in.
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb_staging.cmake.in ${packaging_out}/deb_staging.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_out}/deb_staging.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zalpograd)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "naval salvo game for one or two players")
# The team has no e-mail address to give, so the field names the team only
# (lintian's malformed-contact is overridden, with this reason, in
# lintian-overrides).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Команда Залпограда")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Games on the local network are found through the desktop's Avahi daemon;
# without it the join dialog says so and takes an address.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS avahi-daemon)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The long part; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zalpograd (Залпоград) is a naval game on a sea of 20 x 20 cells. Each
player arranges six ships, straight, diagonal, one T-shaped and one of two
offset rows, so that no two touch; then the players fire salvos in turns:
as many shots as their fleet has intact decks, marked first and fired at
once. Play against the computer at one of three skill levels, two people
on one screen, or two people over a network, where every answer to a salvo
is checked against a commitment made before the first shot.
.
The game is in Russian. Licence: GPL-3.0-or-later.")
include(CPack)

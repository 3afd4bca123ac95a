# Install rules and the Debian package: cmake --build <build> --target package writes
# glissade_VERSION_ARCH.deb into the build folder.
#
#   /usr/games/glissade                      the launcher: prepares the player's folder, runs the game
#   /usr/games/glissade-levels               the level tool
#   /usr/lib/games/glissade/glissade         the game itself, kept off the PATH: it needs a prepared
#                                            working folder, which only the launcher makes
#   /usr/share/games/glissade/kubrill/       the shipped packs, their par files and packs.list
#   /usr/share/games/glissade/player-folder.sh  the rules of the player's folder, sourced by the
#                                            launcher (a console bundle's launcher uses them too)
#   /usr/share/applications, icons/hicolor   the menu entry and its icons
#   /usr/share/man/man6, doc/glissade        manual pages, copyright, changelog
# The font is not shipped: the launcher links to the file of Debian's ttf-bitstream-vera.
set(GLISSADE_MAINTAINER "Glissade team <maintainers@users.noreply.c-seed-ae3bd0cf.example>")
set(packaging_source "${PROJECT_SOURCE_DIR}/packaging")
set(packaging_build "${PROJECT_BINARY_DIR}/packaging")

install(TARGETS glissade RUNTIME DESTINATION lib/games/glissade)
# Debian's hardening: relocations read-only after start-up, and bound at once.
target_link_options(glissade PRIVATE -Wl,-z,relro,-z,now)
target_link_options(glissade-levels PRIVATE -Wl,-z,relro,-z,now)
install(TARGETS glissade-levels RUNTIME DESTINATION games)

configure_file("${packaging_source}/glissade.in" "${packaging_build}/glissade" @ONLY)
install(PROGRAMS "${packaging_build}/glissade" DESTINATION games)

set(installed_packs "")
foreach(name IN LISTS GLISSADE_PACK_NAMES)
  list(APPEND installed_packs "${GLISSADE_RUN_DIR}/kubrill/${name}.lpk" "${GLISSADE_RUN_DIR}/kubrill/${name}.par")
endforeach()
install(FILES ${installed_packs} "${GLISSADE_PACK_LIST}" DESTINATION share/games/glissade/kubrill)
install(FILES "${packaging_source}/player-folder.sh" DESTINATION share/games/glissade)

install(FILES "${packaging_source}/glissade.desktop" DESTINATION share/applications)
foreach(size 16 32 48 256)
  install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/glissade-${size}.png"
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME glissade.png)
endforeach()

# Manual pages and the changelog are compressed as Debian asks: gzip -9 without name or time
# stamp (-n), so the package has the same bytes whenever it is built.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file("${packaging_source}/copyright.in" "${packaging_build}/copyright" @ONLY)
configure_file("${packaging_source}/changelog.in" "${packaging_build}/changelog" @ONLY)
configure_file("${packaging_source}/man/glissade.6" "${packaging_build}/glissade.6" @ONLY)
configure_file("${packaging_source}/man/glissade-levels.6" "${packaging_build}/glissade-levels.6" @ONLY)
set(compressed_files "")
foreach(plain glissade.6 glissade-levels.6 changelog)
  add_custom_command(
    OUTPUT "${packaging_build}/${plain}.gz"
    COMMAND "${GZIP_PROGRAM}" -9nf "${packaging_build}/${plain}" -c > "${packaging_build}/${plain}.gz"
    DEPENDS "${packaging_build}/${plain}"
    COMMENT "Compressing ${plain}")
  list(APPEND compressed_files "${packaging_build}/${plain}.gz")
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed_files})
install(FILES "${packaging_build}/glissade.6.gz" "${packaging_build}/glissade-levels.6.gz"
        DESTINATION share/man/man6)
install(FILES "${packaging_build}/copyright" "${packaging_build}/changelog.gz" DESTINATION share/doc/glissade)

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glissade)
set(CPACK_PACKAGE_VENDOR "Glissade team")
set(CPACK_PACKAGE_CONTACT "${GLISSADE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The game's description, which every package of it gives (packaging/description.txt): its
# first line is the summary, the paragraph after it the long description, to which the
# Debian package adds what it alone brings.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${packaging_source}/description.txt")
file(READ "${packaging_source}/description.txt" game_description)
string(REGEX MATCH "^[^\n]*" CPACK_PACKAGE_DESCRIPTION_SUMMARY "${game_description}")
string(REGEX REPLACE "^[^\n]*\n\n" "" game_description "${game_description}")
string(STRIP "${game_description}" game_description)
set(CPACK_PACKAGE_DESCRIPTION
    "${game_description}\n"
    "\n"
    "Packs of levels from first lessons to hard puzzles come with it, and\n"
    "glissade-levels to write, check and solve new ones. Each player's best\n"
    "counts are kept as records in their own folder.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries through dpkg-shlibdeps; the font is no library, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ttf-bitstream-vera")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl1.2-compat")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/")
include(CPack)

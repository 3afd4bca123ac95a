# The level packs we ship: every pack named in levels/packs.order is compiled from
# levels/NAME.txt into the run directory's kubrill/NAME.lpk, with its proven pars
# beside it in kubrill/NAME.par, and packs.list names them in that order, which is
# the order the title menu offers them in. compile checks each pack as check does,
# the solver included, so a pack with an unsolvable level or a wrong Par: stops the
# build with the level and the reason.
set(GLISSADE_LEVELS_DIR "${CMAKE_CURRENT_SOURCE_DIR}/levels")
set(GLISSADE_PACK_ORDER "${GLISSADE_LEVELS_DIR}/packs.order")
set(GLISSADE_PACK_LIST "${GLISSADE_RUN_DIR}/kubrill/packs.list")

# A change to the order file must reach packs.list, so it re-runs the configuration.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GLISSADE_PACK_ORDER}")
file(STRINGS "${GLISSADE_PACK_ORDER}" GLISSADE_PACK_NAMES)

# The packs are compiled by the glissade-levels of this build, which a console build runs
# through its emulator, or by one built for the build machine, named here: a porter with
# a console's own compilers and no emulator builds that way. Both give the same bytes
# (the console build's test PacksMatchNativeTool).
set(GLISSADE_HOST_LEVELS_TOOL "" CACHE FILEPATH
    "A glissade-levels built for the build machine, to compile the level packs with instead of this build's own")
if(GLISSADE_HOST_LEVELS_TOOL)
  if(NOT EXISTS "${GLISSADE_HOST_LEVELS_TOOL}")
    message(FATAL_ERROR "GLISSADE_HOST_LEVELS_TOOL: ${GLISSADE_HOST_LEVELS_TOOL} does not exist")
  endif()
  set(levels_tool "${GLISSADE_HOST_LEVELS_TOOL}")
else()
  set(levels_tool glissade-levels)
endif()

set(pack_files "")
set(pack_list_text "")
foreach(name IN LISTS GLISSADE_PACK_NAMES)
  # The game reads at most 8 characters of a pack list line and builds file names from them.
  if(NOT name MATCHES "^[a-z0-9_-]+$" OR name MATCHES "^.........")
    message(FATAL_ERROR "levels/packs.order: '${name}' is no pack name (1 to 8 of a-z, 0-9, _ and -)")
  endif()
  if(NOT EXISTS "${GLISSADE_LEVELS_DIR}/${name}.txt")
    message(FATAL_ERROR "levels/packs.order names '${name}', but levels/${name}.txt does not exist")
  endif()
  if(name IN_LIST seen_pack_names)
    message(FATAL_ERROR "levels/packs.order names '${name}' twice")
  endif()
  list(APPEND seen_pack_names "${name}")

  set(source "${GLISSADE_LEVELS_DIR}/${name}.txt")
  set(output "${GLISSADE_RUN_DIR}/kubrill/${name}.lpk")
  set(pars "${GLISSADE_RUN_DIR}/kubrill/${name}.par")
  add_custom_command(
    OUTPUT "${output}" "${pars}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${GLISSADE_RUN_DIR}/kubrill"
    COMMAND ${levels_tool} compile "${source}" -o "${output}" --pars "${pars}" --quiet
    DEPENDS "${source}" ${levels_tool}
    COMMENT "Checking and compiling level pack levels/${name}.txt"
    VERBATIM)
  list(APPEND pack_files "${output}" "${pars}")
  string(APPEND pack_list_text "${name}\n")
endforeach()

if(NOT pack_files)
  message(FATAL_ERROR "levels/packs.order names no pack: the game needs at least one")
endif()

# Written at configure time only when its content changed, then copied by the build,
# so that a run directory emptied by hand gets it back.
set(pack_list_source "${CMAKE_CURRENT_BINARY_DIR}/levels/packs.list")
file(CONFIGURE OUTPUT "${pack_list_source}" CONTENT "${pack_list_text}" @ONLY)
add_custom_command(
  OUTPUT "${GLISSADE_PACK_LIST}"
  COMMAND ${CMAKE_COMMAND} -E copy "${pack_list_source}" "${GLISSADE_PACK_LIST}"
  DEPENDS "${pack_list_source}"
  COMMENT "Writing the pack list"
  VERBATIM)

add_custom_target(level_packs ALL DEPENDS ${pack_files} "${GLISSADE_PACK_LIST}")
# Building the run directory (as the play command does) brings the packs with it.
add_dependencies(run_directory level_packs)

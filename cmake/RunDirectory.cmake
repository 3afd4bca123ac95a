# The run directory is the game's working directory: the font with its licence,
# and kubrill/ with the pack list and the compiled packs.
set(GLISSADE_RUN_DIR "${CMAKE_BINARY_DIR}/run")
set(GLISSADE_FONT_FILE "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf"
    CACHE FILEPATH "The Bitstream Vera Sans Bold font file the game writes its text with")
set(GLISSADE_FONT_LICENCE "/usr/share/doc/ttf-bitstream-vera/copyright"
    CACHE FILEPATH "The licence of the font file")
if(NOT EXISTS "${GLISSADE_FONT_FILE}")
  message(FATAL_ERROR "Font file ${GLISSADE_FONT_FILE} not found: install Debian's ttf-bitstream-vera package")
endif()

add_custom_command(
  OUTPUT "${GLISSADE_RUN_DIR}/VeraBd.ttf" "${GLISSADE_RUN_DIR}/VeraBd.LICENCE.txt"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${GLISSADE_RUN_DIR}/kubrill"
  COMMAND ${CMAKE_COMMAND} -E copy "${GLISSADE_FONT_FILE}" "${GLISSADE_RUN_DIR}/VeraBd.ttf"
  COMMAND ${CMAKE_COMMAND} -E copy "${GLISSADE_FONT_LICENCE}" "${GLISSADE_RUN_DIR}/VeraBd.LICENCE.txt"
  DEPENDS "${GLISSADE_FONT_FILE}" "${GLISSADE_FONT_LICENCE}"
  COMMENT "Laying out the run directory"
  VERBATIM)
add_custom_target(run_directory ALL DEPENDS "${GLISSADE_RUN_DIR}/VeraBd.ttf" "${GLISSADE_RUN_DIR}/VeraBd.LICENCE.txt")

# Compiles every shipped pack with a console build's glissade-levels (through the emulator)
# and with the build machine's own, and fails unless both give the same bytes, par files
# included (the solver proves the pars on the console too), and the installed packs and
# par files are those bytes. Variables: TARGET_TOOL, LAUNCHER, HOST_TOOL (empty when
# the build names none), LEVELS, PACKS (the pack names), INSTALLED, WORK.
if(NOT HOST_TOOL)
  message("no native glissade-levels to compare with: configure with -DGLISSADE_HOST_LEVELS_TOOL=PATH")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/target" "${WORK}/native")

function(compile_pack tool_command folder name)
  execute_process(COMMAND ${tool_command} compile "${LEVELS}/${name}.txt" -o "${WORK}/${folder}/${name}.lpk"
                          --pars "${WORK}/${folder}/${name}.par" --quiet
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${folder} glissade-levels failed (${status}) on levels/${name}.txt")
  endif()
endfunction()

function(same_bytes first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${first}" "${second}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${first} and ${second} differ")
  endif()
endfunction()

foreach(name IN LISTS PACKS)
  compile_pack("${LAUNCHER};${TARGET_TOOL}" target ${name})
  compile_pack("${HOST_TOOL}" native ${name})
  same_bytes("${WORK}/target/${name}.lpk" "${WORK}/native/${name}.lpk")
  same_bytes("${INSTALLED}/${name}.lpk" "${WORK}/native/${name}.lpk")
  same_bytes("${WORK}/target/${name}.par" "${WORK}/native/${name}.par")
  same_bytes("${INSTALLED}/${name}.par" "${WORK}/native/${name}.par")
endforeach()
message(STATUS "the packs compiled on the target are the native build's, byte for byte: ${PACKS}")

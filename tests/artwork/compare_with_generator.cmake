# Runs the artwork generator into a fresh folder and fails unless every image in assets/
# and every icon in assets/icons/ is byte for byte what it drew. Variables: GENERATOR, LAUNCHER
# (the emulator's command in a console build, else empty), FONT_FOLDER, ASSETS, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${LAUNCHER} "${GENERATOR}" --fonts "${FONT_FOLDER}" "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the artwork generator failed (${status})")
endif()
set(drawn "")
foreach(stem board_background title pointer tiles side_panel cursor messages game_menu marks)
  list(APPEND drawn "${stem}.bmp")
endforeach()
foreach(size 16 32 48 256)
  list(APPEND drawn "icons/glissade-${size}.png")
endforeach()
set(stale "")
foreach(file IN LISTS drawn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${ASSETS}/${file}" "${WORK}/${file}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale "${file}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "assets/ differs from the generator's drawing in: ${stale}\n"
                      "Redraw them with: cmake --build <build-folder> --target artwork")
endif()
message(STATUS "all nine images and the four icons match the generator")

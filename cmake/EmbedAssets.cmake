# Each BMP of assets/ becomes a constant byte array with its length, made with CMake alone.
set(GLISSADE_ASSETS
  board_background:BoardBackgroundBmp
  title:TitleBmp
  pointer:PointerBmp
  tiles:TilesBmp
  side_panel:SidePanelBmp
  cursor:CursorBmp
  messages:MessagesBmp
  game_menu:GameMenuBmp
  marks:MarksBmp)

set(GLISSADE_EMBEDDED_SOURCES "")
set(GLISSADE_EMBEDDED_INCLUDE "${CMAKE_CURRENT_SOURCE_DIR}/src")
foreach(entry IN LISTS GLISSADE_ASSETS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 file_stem)
  list(GET parts 1 symbol)
  set(input "${CMAKE_CURRENT_SOURCE_DIR}/assets/${file_stem}.bmp")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${file_stem}_bmp.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    DEPENDS "${input}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    COMMENT "Embedding assets/${file_stem}.bmp"
    VERBATIM)
  list(APPEND GLISSADE_EMBEDDED_SOURCES "${output}")
endforeach()

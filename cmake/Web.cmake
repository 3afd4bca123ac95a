# The browser's build, with Debian's Emscripten (emcmake cmake ...; bundle.sh web does it all).
# Its SDL 1.2 and SDL_ttf are Emscripten's own, built in: they need no download. The game's
# text comes from a glyph atlas that the build machine's SDL_ttf makes (tools/glyphs), and its
# packs from the build machine's level tool; both are named on the command line.
set(GLISSADE_HOST_GLYPHS_TOOL "" CACHE FILEPATH "glissade-glyphs built for the build machine")
set(GLISSADE_FONT_FILE "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf"
    CACHE FILEPATH "The Bitstream Vera Sans Bold font file the game writes its text with")
set(GLISSADE_FONT_LICENCE "/usr/share/doc/ttf-bitstream-vera/copyright" CACHE FILEPATH "The licence of the font file")
foreach(needed GLISSADE_HOST_GLYPHS_TOOL GLISSADE_HOST_LEVELS_TOOL GLISSADE_FONT_FILE)
  if(NOT ${needed} OR NOT EXISTS "${${needed}}")
    message(FATAL_ERROR "The web build needs ${needed} (bundle.sh web names it): '${${needed}}' does not exist")
  endif()
endforeach()

set(GLISSADE_WEB_SDL_FLAGS -sUSE_SDL=1 -sUSE_SDL_TTF=1)
add_library(glissade_web_sdl INTERFACE)
target_compile_options(glissade_web_sdl INTERFACE ${GLISSADE_WEB_SDL_FLAGS})
target_link_options(glissade_web_sdl INTERFACE ${GLISSADE_WEB_SDL_FLAGS})
add_library(PkgConfig::SDL ALIAS glissade_web_sdl)
add_library(PkgConfig::SDL_TTF ALIAS glissade_web_sdl)

# One atlas for each size the game writes in: the screens' 12 points and the controls card's
# smaller sizes, down to its smallest (src/gfx/controls_card.cpp), and the table of them.
set(GLISSADE_GLYPH_POINT_SIZES 12 11 10 9 8 7)
set(GLISSADE_PLATFORM_SOURCES "")
set(atlas_table_entries "")
set(atlas_declarations "")
foreach(points IN LISTS GLISSADE_GLYPH_POINT_SIZES)
  set(glyph_atlas "${CMAKE_CURRENT_BINARY_DIR}/embedded/glyph_atlas_${points}.cpp")
  add_custom_command(
    OUTPUT "${glyph_atlas}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
    COMMAND "${GLISSADE_HOST_GLYPHS_TOOL}" "${GLISSADE_FONT_FILE}" ${points} "${glyph_atlas}" GlyphAtlas${points}
    DEPENDS "${GLISSADE_HOST_GLYPHS_TOOL}" "${GLISSADE_FONT_FILE}"
    COMMENT "Rasterising the font's glyphs at ${points} points for the browser"
    VERBATIM)
  list(APPEND GLISSADE_PLATFORM_SOURCES "${glyph_atlas}")
  string(APPEND atlas_declarations "extern const GlyphAtlas GlyphAtlas${points};\n")
  string(APPEND atlas_table_entries "    {${points}, &GlyphAtlas${points}},\n")
endforeach()
list(LENGTH GLISSADE_GLYPH_POINT_SIZES atlas_count)
set(atlas_table "${CMAKE_CURRENT_BINARY_DIR}/embedded/glyph_atlases.cpp")
file(CONFIGURE OUTPUT "${atlas_table}" CONTENT
  "// The game's font at every size it writes in, made by glissade-glyphs at build time.\n#include \"gfx/glyph_text.h\"\n\n${atlas_declarations}\nconst SizedGlyphAtlas GameGlyphAtlases[] = {\n${atlas_table_entries}};\nconst int GameGlyphAtlasCount = ${atlas_count};\n")
list(APPEND GLISSADE_PLATFORM_SOURCES "${atlas_table}")

# The page's files in build-web/page/: glissade.js, .wasm and .data, index.html, the favicon
# and the font's licence (the glyphs are the font's).
function(glissade_web_page)
  set(GLISSADE_RUN_DIR "${CMAKE_BINARY_DIR}/run")
  add_custom_target(run_directory)
  include(${PROJECT_SOURCE_DIR}/cmake/LevelPacks.cmake)

  set(page "${CMAKE_BINARY_DIR}/page")
  set_target_properties(glissade PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${page}")
  # Every pack file and its pars are named in order, so the data file is the same bytes at every build.
  # (SHELL: keeps CMake from merging the repeated option.)
  set(preload "")
  foreach(name IN LISTS GLISSADE_PACK_NAMES)
    list(APPEND preload "SHELL:--preload-file ${GLISSADE_RUN_DIR}/kubrill/${name}.lpk@/bundle/kubrill/${name}.lpk")
    list(APPEND preload "SHELL:--preload-file ${GLISSADE_RUN_DIR}/kubrill/${name}.par@/bundle/kubrill/${name}.par")
  endforeach()
  list(APPEND preload "SHELL:--preload-file ${GLISSADE_RUN_DIR}/kubrill/packs.list@/bundle/kubrill/packs.list")
  # -O2, not -O3 (this Emscripten drops an export the image decoder needs at -O3); ASYNCIFY
  # lets the loops rest by returning to the page (src/input/rest_web.cpp).
  target_link_options(glissade PRIVATE -O2 -sASYNCIFY -sSTB_IMAGE=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 ${preload})
  add_dependencies(glissade level_packs)

  foreach(file index.html glissade.css glissade-page.js)
    configure_file("${PROJECT_SOURCE_DIR}/web/${file}" "${page}/${file}" COPYONLY)
  endforeach()
  configure_file("${PROJECT_SOURCE_DIR}/assets/icons/glissade-32.png" "${page}/favicon.png" COPYONLY)
  configure_file("${GLISSADE_FONT_LICENCE}" "${page}/VeraBd.LICENCE.txt" COPYONLY)
endfunction()

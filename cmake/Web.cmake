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

set(glyph_atlas "${CMAKE_CURRENT_BINARY_DIR}/embedded/hud_glyph_atlas.cpp")
add_custom_command(
  OUTPUT "${glyph_atlas}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/embedded"
  COMMAND "${GLISSADE_HOST_GLYPHS_TOOL}" "${GLISSADE_FONT_FILE}" 12 "${glyph_atlas}"
  DEPENDS "${GLISSADE_HOST_GLYPHS_TOOL}" "${GLISSADE_FONT_FILE}"
  COMMENT "Rasterising the font's glyphs for the browser"
  VERBATIM)
set(GLISSADE_PLATFORM_SOURCES "${glyph_atlas}")

# The page's files in build-web/page/: glissade.js, .wasm and .data, index.html, the favicon
# and the font's licence (the glyphs are the font's).
function(glissade_web_page)
  set(GLISSADE_RUN_DIR "${CMAKE_BINARY_DIR}/run")
  add_custom_target(run_directory)
  include(${PROJECT_SOURCE_DIR}/cmake/LevelPacks.cmake)

  set(page "${CMAKE_BINARY_DIR}/page")
  set_target_properties(glissade PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${page}")
  # Every pack file is named in order, so the data file is the same bytes at every build.
  # (SHELL: keeps CMake from merging the repeated option.)
  set(preload "")
  foreach(name IN LISTS GLISSADE_PACK_NAMES)
    list(APPEND preload "SHELL:--preload-file ${GLISSADE_RUN_DIR}/kubrill/${name}.lpk@/bundle/kubrill/${name}.lpk")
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

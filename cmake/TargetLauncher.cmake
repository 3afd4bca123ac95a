# How the tests start the programs we build. In a native build they run directly; in a
# console build (cross-compiling) they run through the emulator the toolchain file names
# in CMAKE_CROSSCOMPILING_EMULATOR. That one command prefix, GLISSADE_TARGET_LAUNCHER
# (a list, empty in a native build), is what every test that starts a program uses:
# CTest and gtest_discover_tests put it before the test programs themselves, and the
# tests get it for the programs they start in turn from glissade_use_target_launcher().
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(GLISSADE_TARGET_LAUNCHER "${CMAKE_CROSSCOMPILING_EMULATOR}")
else()
  set(GLISSADE_TARGET_LAUNCHER "")
endif()

# The launcher as C string literals separated by commas, for tests/support/target_program.h.
set(launcher_literals "")
foreach(word IN LISTS GLISSADE_TARGET_LAUNCHER)
  string(REPLACE "\\" "\\\\" word "${word}")
  string(REPLACE "\"" "\\\"" word "${word}")
  list(APPEND launcher_literals "\"${word}\"")
endforeach()
list(JOIN launcher_literals "," GLISSADE_TARGET_LAUNCHER_LITERALS)
unset(launcher_literals)

# A test program that starts programs we build includes "support/target_program.h".
function(glissade_use_target_launcher target)
  target_compile_definitions(${target} PRIVATE "GLISSADE_TARGET_LAUNCHER=${GLISSADE_TARGET_LAUNCHER_LITERALS}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
endfunction()

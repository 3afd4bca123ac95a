# Console build for ARM: ARMv5TE and later, soft-float EABI (Debian's armel), with
# Debian's cross compiler (crossbuild-essential-armel). Tests run on an emulated ARM926,
# the core of the oldest handhelds of the family.
#   scripts/make-sysroot.sh armel
#   cmake -S . -B build-armel -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armel.cmake
set(GLISSADE_CONSOLE_ARCH armel)
set(GLISSADE_CONSOLE_TRIPLET arm-linux-gnueabi)
set(GLISSADE_CONSOLE_PROCESSOR arm)
set(GLISSADE_CONSOLE_QEMU qemu-arm)
set(GLISSADE_CONSOLE_CPU arm926)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
# GCC notes on ARM that the passing of some structures changed in GCC 7.1: everything of
# the game is built by the one compiler, so the note never applies.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

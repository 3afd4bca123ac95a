# Console build for 64-bit ARM (Debian's arm64, AArch64), the processor of most of today's
# Linux handhelds, with Debian's cross compiler (crossbuild-essential-arm64). Tests run on
# an emulated Cortex-A53, the oldest core those handhelds carry.
#   scripts/make-sysroot.sh arm64
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm64.cmake
set(GLISSADE_CONSOLE_ARCH arm64)
set(GLISSADE_CONSOLE_TRIPLET aarch64-linux-gnu)
set(GLISSADE_CONSOLE_PROCESSOR aarch64)
set(GLISSADE_CONSOLE_QEMU qemu-aarch64)
set(GLISSADE_CONSOLE_CPU cortex-a53)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")

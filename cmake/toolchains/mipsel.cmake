# Console build for 32-bit little-endian MIPS: MIPS32r2 with a floating-point unit
# (Debian's mipsel), with Debian's cross compiler (crossbuild-essential-mipsel). Tests
# run on an emulated 24Kf, the oldest MIPS32r2 core with an FPU.
#   scripts/make-sysroot.sh mipsel
#   cmake -S . -B build-mipsel -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mipsel.cmake
set(GLISSADE_CONSOLE_ARCH mipsel)
set(GLISSADE_CONSOLE_TRIPLET mipsel-linux-gnu)
set(GLISSADE_CONSOLE_PROCESSOR mipsel)
set(GLISSADE_CONSOLE_QEMU qemu-mipsel)
set(GLISSADE_CONSOLE_CPU 24Kf)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")

# What the console toolchain files share: Debian's cross compiler for the target's triplet,
# the target's libraries from the sysroot that scripts/make-sysroot.sh unpacks, and the
# user-mode emulator that runs target programs on the build machine, on the oldest core
# of the family. Set before including: GLISSADE_CONSOLE_ARCH (Debian's name),
# GLISSADE_CONSOLE_TRIPLET, GLISSADE_CONSOLE_PROCESSOR, GLISSADE_CONSOLE_QEMU, GLISSADE_CONSOLE_CPU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${GLISSADE_CONSOLE_PROCESSOR})

# -DGLISSADE_SYSROOT=FOLDER chooses another sysroot; the default is where the script puts it.
if(NOT GLISSADE_SYSROOT)
  get_filename_component(GLISSADE_SYSROOT
    "${CMAKE_CURRENT_LIST_DIR}/../../build-sysroot/${GLISSADE_CONSOLE_ARCH}" ABSOLUTE)
endif()
set(GLISSADE_SYSROOT "${GLISSADE_SYSROOT}" CACHE PATH "The target's sysroot (scripts/make-sysroot.sh)")
if(NOT EXISTS "${GLISSADE_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "No ${GLISSADE_CONSOLE_ARCH} sysroot with SDL in ${GLISSADE_SYSROOT}: "
                      "make it with scripts/make-sysroot.sh ${GLISSADE_CONSOLE_ARCH}")
endif()
# The compiler checks read this file again in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLISSADE_SYSROOT)

set(CMAKE_SYSROOT "${GLISSADE_SYSROOT}")
set(CMAKE_C_COMPILER ${GLISSADE_CONSOLE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GLISSADE_CONSOLE_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${GLISSADE_CONSOLE_TRIPLET})
# The C++ runtime goes into each program: a console bundle then carries only the parts
# the game uses, not the whole libstdc++ and libgcc_s.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")

# Libraries, headers and packages of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH "${GLISSADE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files and puts the sysroot before the paths they name.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GLISSADE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${GLISSADE_SYSROOT}/usr/lib/${GLISSADE_CONSOLE_TRIPLET}/pkgconfig:${GLISSADE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Target programs run on the build machine through qemu's user-mode emulator, which finds
# the target's loader and libraries in the sysroot (-L).
find_program(GLISSADE_QEMU ${GLISSADE_CONSOLE_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(NOT GLISSADE_QEMU)
  message(FATAL_ERROR "${GLISSADE_CONSOLE_QEMU} not found: install Debian's qemu-user package")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${GLISSADE_QEMU};-cpu;${GLISSADE_CONSOLE_CPU};-L;${GLISSADE_SYSROOT}")

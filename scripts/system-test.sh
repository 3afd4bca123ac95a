#!/usr/bin/env bash
#:help
# The booted console test of one target (./test.sh --console-system ARCH runs it after
# installing what it needs): builds what a player would copy to the console, the system
# image that boots it, and plays it under qemu's full-system emulator.
#
#   scripts/system-test.sh mipsel   the OpenDingux package (./bundle.sh mipsel --opk) on
#                                   the malta board, driven by the dingux layout's keys
#   scripts/system-test.sh armel    the folder bundle (./bundle.sh armel) on the ARM virt
#                                   board, driven by a joystick that the pad program, built
#                                   here with the cross compiler, makes inside the guest
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  mipsel|armel) arch="$1" ;;
  -h|--help) sh scripts/print-help.sh scripts/system-test.sh; exit 0 ;;
  *) echo "system-test.sh: the argument is the target, mipsel or armel (try --help)" >&2; exit 2 ;;
esac

started=$SECONDS
version_of() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "build-$1/CMakeCache.txt"; }
if [ "$arch" = mipsel ]; then
  ./bundle.sh mipsel --opk
  medium=(--opk "dist/glissade-$(version_of mipsel)-gcw0.opk")
else
  ./bundle.sh armel
  echo "== Building the pad program for the guest"
  pad=build-system/armel/uinput-pad
  mkdir -p "$(dirname "$pad")"
  # Static, so that it needs nothing of the guest's initramfs.
  arm-linux-gnueabi-gcc -std=c11 -O2 -Wall -Wextra -static -o "$pad" tests/system/uinput_pad.c
  medium=(--bundle "dist/glissade-$(version_of armel)-armel.tar.gz" --pad "$pad")
fi
echo "== Making the system image (build-system/$arch/)"
bash scripts/make-system-image.sh "$arch"
echo "== Booting the $arch console (built in $((SECONDS - started)) s)"
python3 tests/system/booted_console.py "$arch" "${medium[@]}"

#!/usr/bin/env bash
#:help
# Builds the game for a console: installs what is missing, makes the target's sysroot,
# builds the level tool for this machine (build-host/), then cross-compiles into
# build-ARCH/ with the packs compiled by that native tool. Used by test.sh --console
# and bundle.sh.
#
#   scripts/console-build.sh ARCH [TARGET...]    ARCH is armel or mipsel; TARGETs default to all
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  armel|mipsel) arch="$1"; shift ;;
  -h|--help) sh scripts/print-help.sh scripts/console-build.sh; exit 0 ;;
  *) echo "console-build.sh: the first argument is the target, armel or mipsel (try --help)" >&2; exit 2 ;;
esac
source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CONSOLE_PACKAGES[@]}" \
  "$(console_compiler_package "$arch")"

jobs=$(nproc)
echo "== Making the $arch sysroot (build-sysroot/$arch/)"
bash scripts/make-sysroot.sh "$arch"

echo "== Building the level tool for this machine (build-host/)"
cmake -S . -B build-host -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DGLISSADE_BENCHMARKS=OFF >/dev/null
cmake --build build-host -j"$jobs" --target glissade-levels

echo "== Building for $arch (build-$arch/)"
# The toolchain file counts only when the build folder is new; CMake keeps it after.
toolchain=()
[ -f "build-$arch/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$arch.cmake")
cmake -S . -B "build-$arch" "${toolchain[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLISSADE_BENCHMARKS=OFF \
  -DGLISSADE_HOST_LEVELS_TOOL="$PWD/build-host/tools/levels/glissade-levels" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "build-$arch" -j"$jobs" "${targets[@]}"

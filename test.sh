#!/usr/bin/env bash
#:help
# Installs what is missing, builds, and runs the whole test suite: the unit and
# screen tests, the whole-game tests in a virtual X display, the unit, data-file
# and game tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short fixed run of every fuzz target (clang's libFuzzer, tests/fuzz/).
# Exits non-zero when anything fails.
#
#   ./test.sh                   the native suite (build/ and build-sanitize/)
#   ./test.sh --console ARCH    the suite built for a console, ARCH armel, mipsel or arm64, run
#                               under qemu's user-mode emulator (build-ARCH/)
#   ./test.sh --console-system ARCH
#                               the game on a booted emulated console with no X: mipsel
#                               boots the malta board with the OpenDingux package, armel
#                               the ARM virt board with the folder bundle and a joystick,
#                               arm64 the 64-bit ARM virt board at 640x480 with the
#                               PortMaster port (tests/system/, docs/console-testing.md)
#   ./test.sh --web             the browser's page (bundle.sh web) served on 127.0.0.1 and
#                               played in headless Chromium, its frames held against the
#                               desktop build's (tests/web/, docs/web.md)
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

if [ $# -gt 0 ]; then
  case "$1 ${2:-}" in
    "--console armel"|"--console mipsel"|"--console arm64")
      # The sanitizers stay native: the emulated build has none.
      bash scripts/console-build.sh "$2"
      echo "== Running the tests under emulation (build-$2/)"
      (cd "build-$2" && ctest --output-on-failure -j"$jobs")
      exit 0 ;;
    "--console-system armel"|"--console-system mipsel"|"--console-system arm64")
      source scripts/packages.sh
      bash scripts/ensure-packages.sh "${SYSTEM_TEST_PACKAGES[@]}"
      bash scripts/system-test.sh "$2"
      exit 0 ;;
    "--web ")
      source scripts/packages.sh
      bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
      bash bundle.sh web
      version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
      echo "== The same zip from a second link"
      first=$(sha256sum < "dist/glissade-$version-web.zip")
      rm -f build-web/page/glissade.js
      bash bundle.sh web >/dev/null
      if [ "$(sha256sum < "dist/glissade-$version-web.zip")" != "$first" ]; then
        echo "test.sh: a second link made a different dist/glissade-$version-web.zip" >&2
        exit 1
      fi
      echo "== Building the desktop game for the frames to compare with (build/)"
      cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLISSADE_BENCHMARKS=ON >/dev/null
      cmake --build build -j"$jobs" --target glissade
      echo "== The page in headless Chromium"
      # Debian's python3, which has Debian's selenium.
      /usr/bin/python3 tests/web/web_game.py --zip "dist/glissade-$version-web.zip" --binary build/glissade \
        --assets assets --font /usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf --packs build-web/run/kubrill
      exit 0 ;;
    "-h "*|"--help "*) sh scripts/print-help.sh test.sh; exit 0 ;;
    *) echo "test.sh: unknown arguments '$*' (try --help)" >&2; exit 2 ;;
  esac
fi

source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

echo "== Building (build/)"
# Tests and benchmarks on, whatever an earlier ./play.sh left in build/'s cache.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLISSADE_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"

echo "== Running the tests"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== Building with the sanitizers (build-sanitize/)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGLISSADE_SANITIZE=ON -DGLISSADE_BENCHMARKS=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build build-sanitize -j"$jobs"

echo "== Running the unit, file-format and game tests under the sanitizers"
# The graphics library keeps some allocations for the life of the process; leaks are not the question here.
# Left out: the whole-game, package and artwork tests (they check the real programs and files of build/),
# and the one test that runs the game under valgrind, which cannot run a sanitized program.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -LE 'e2e|package|scripts|artwork' \
    -E 'FontMissingTest.GameStopsWithoutLeavingAnythingAllocated')

echo "== Building the fuzz targets with clang's libFuzzer (build-fuzz/)"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLISSADE_FUZZ=ON -DGLISSADE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets

echo "== Short fuzz runs: a fixed number of runs of each target from its corpus"
(cd build-fuzz && ctest --output-on-failure -j"$jobs" -L fuzz)

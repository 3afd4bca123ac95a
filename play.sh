#!/usr/bin/env bash
# Installs what is missing, builds, lays out the run directory and starts the game in it.
#   ./play.sh            the game in a window enlarged three times
#   ./play.sh --scale N  enlarged N times (1 to 8)
#   ./play.sh --plain    plain SDL 1.2 at the console's own 320x240
set -euo pipefail
cd "$(dirname "$0")"

scale=3
plain=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="${2:-}"; shift 2 ;;
    --scale=*) scale="${1#--scale=}"; shift ;;
    --plain) plain=1; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
done
if ! [[ "$scale" =~ ^[1-8]$ ]]; then
  echo "play.sh: --scale takes a whole number from 1 to 8, not '$scale'" >&2
  exit 2
fi

source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"

# Tests and benchmarks stay out: their packages are installed by test.sh, not here.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DGLISSADE_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target glissade run_directory

cd build/run
if [ "$plain" -eq 1 ] || [ "$scale" -eq 1 ]; then
  exec ../glissade
fi
# The same binary over sdl12-compat, which can scale its window without smoothing.
compat_dir=$(dirname "$(dpkg -L libsdl1.2-compat | grep -m1 'libSDL-1.2.so')")
LD_LIBRARY_PATH="$compat_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
SDL12COMPAT_WINDOW_SCALING="$scale" SDL12COMPAT_SCALE_METHOD=nearest \
  exec ../glissade

#!/usr/bin/env bash
#:help
# Installs what is missing, builds, lays out the run directory and starts the game in it.
#   ./play.sh             the game in a window enlarged three times
#   ./play.sh --scale N   enlarged N times (1 to 8)
#   ./play.sh --plain     plain SDL 1.2 at the console's own 320x240
#   ./play.sh --buttons L the button layout L, gp2x (default) or dingux (docs/controls.md)
#   ./play.sh --binary P  start the already built program P in the current directory,
#                         without installing or building (the whole-game tests use this)
# To leave, press Escape and choose "Reboot", or "reboot" on the title. The game ignores
# quit requests: the window's close button, Ctrl-C (SIGINT) and kill (SIGTERM) do not end
# it. Without a keyboard to reach its menu, end it with  kill -HUP $(pidof glissade)  (or
# kill -KILL), or press Ctrl-\ (SIGQUIT) in this terminal.
set -euo pipefail
here="$PWD"
cd "$(dirname "$0")"

scale=3
plain=0
binary=""
game_arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="${2:-}"; shift; [ $# -gt 0 ] && shift ;;
    --scale=*) scale="${1#--scale=}"; shift ;;
    --plain) plain=1; shift ;;
    --buttons)
      if [ $# -lt 2 ]; then echo "play.sh: --buttons needs a layout: gp2x or dingux" >&2; exit 2; fi
      game_arguments=(--buttons "$2"); shift 2 ;;
    --buttons=*) game_arguments=(--buttons "${1#--buttons=}"); shift ;;
    --binary)
      if [ $# -lt 2 ] || [ -z "$2" ]; then echo "play.sh: --binary needs the path of a program" >&2; exit 2; fi
      binary="$2"; shift 2 ;;
    --binary=*)
      binary="${1#--binary=}"; shift
      if [ -z "$binary" ]; then echo "play.sh: --binary needs the path of a program" >&2; exit 2; fi ;;
    -h|--help) sh scripts/print-help.sh play.sh; exit 0 ;;
    *) echo "play.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
done
if ! [[ "$scale" =~ ^[1-8]$ ]]; then
  echo "play.sh: --scale takes a whole number from 1 to 8, not '$scale'" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 2
fi

if [ -n "$binary" ]; then
  case "$binary" in /*) ;; *) binary="$here/$binary" ;; esac
  if [ ! -x "$binary" ]; then
    echo "play.sh: '$binary' is not a program" >&2
    exit 2
  fi
  cd "$here"
else
  source scripts/packages.sh
  bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"
  # Tests and benchmarks stay out: their packages are installed by test.sh, not here.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DGLISSADE_BENCHMARKS=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target glissade run_directory
  binary="$PWD/build/glissade"
  cd build/run
fi

if [ "$plain" -eq 1 ] || [ "$scale" -eq 1 ]; then
  exec "$binary" "${game_arguments[@]}"
fi
# The same program over sdl12-compat, which enlarges its window without smoothing.
# Builds and tests link plain SDL 1.2; only this run picks the other library.
compat_library=$(dpkg -L libsdl1.2-compat 2>/dev/null | grep -m1 '/libSDL-1\.2\.so\.0$' || true)
if [ -z "$compat_library" ] || [ ! -e "$compat_library" ]; then
  echo "play.sh: libsdl1.2-compat is not installed; install it, or run with --plain" >&2
  exit 2
fi
LD_LIBRARY_PATH="$(dirname "$compat_library")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
SDL12COMPAT_WINDOW_SCALING="$scale" SDL12COMPAT_SCALE_METHOD=nearest \
  exec "$binary" "${game_arguments[@]}"

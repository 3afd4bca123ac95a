#!/usr/bin/env bash
#:help
# Installs what is missing, builds, lays out the run directory and starts the game in it.
#   ./play.sh             the game in a window enlarged three times
#   ./play.sh --scale N   enlarged N times (1 to 8)
#   ./play.sh --plain     plain SDL 1.2 at the console's own 320x240
#   ./play.sh --buttons L the button layout L: pc (the default here: more keys, an
#                         Xbox-style pad), gp2x, dingux or miyoo
#                         (docs/controls.md)
#   ./play.sh --binary P  start the already built program P in the current directory,
#                         without installing or building (the whole-game tests use this)
#   ./play.sh --web       build the browser's page and serve it on 127.0.0.1 only; open
#                         the address it prints in a browser (docs/web.md). Ctrl-C stops it.
#   ./play.sh --web --port N   serve on port N (default 8320)
# To leave, close the window, or press Escape and choose "Reboot" ("reboot" on the title).
# F11 or Alt+Return switches to the whole screen and back. In the gp2x layout, like the
# console, the game ignores quit requests (the close button, Ctrl-C, kill): end it there with
#  kill -HUP $(pidof glissade)  or Ctrl-\ (SIGQUIT) in this terminal.
set -euo pipefail
here="$PWD"
cd "$(dirname "$0")"

scale=3
plain=0
binary=""
web=0
port=8320
# A desktop player gets the desktop's layout unless they name another; the program's own default is gp2x.
game_arguments=(--buttons pc)
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="${2:-}"; shift; [ $# -gt 0 ] && shift ;;
    --scale=*) scale="${1#--scale=}"; shift ;;
    --plain) plain=1; shift ;;
    --buttons)
      if [ $# -lt 2 ]; then echo "play.sh: --buttons needs a layout: pc, gp2x, dingux or miyoo" >&2; exit 2; fi
      game_arguments=(--buttons "$2"); shift 2 ;;
    --buttons=*) game_arguments=(--buttons "${1#--buttons=}"); shift ;;
    --binary)
      if [ $# -lt 2 ] || [ -z "$2" ]; then echo "play.sh: --binary needs the path of a program" >&2; exit 2; fi
      binary="$2"; shift 2 ;;
    --binary=*)
      binary="${1#--binary=}"; shift
      if [ -z "$binary" ]; then echo "play.sh: --binary needs the path of a program" >&2; exit 2; fi ;;
    --web) web=1; shift ;;
    --port)
      if [ $# -lt 2 ]; then echo "play.sh: --port needs a port number" >&2; exit 2; fi
      port="$2"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    -h|--help) sh scripts/print-help.sh play.sh; exit 0 ;;
    *) echo "play.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
done
if [ "$web" -eq 1 ]; then
  if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1024 ] || [ "$port" -gt 65535 ]; then
    echo "play.sh: --port takes a port number from 1024 to 65535, not '$port'" >&2
    exit 2
  fi
  bash scripts/web-build.sh
  echo "Glissade is served at http://127.0.0.1:$port/ (on this machine only); Ctrl-C stops it."
  # Only the page's folder is served, and only to this machine.
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
fi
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

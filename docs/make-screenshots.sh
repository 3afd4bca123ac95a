#!/usr/bin/env bash
#:help
# Remakes the screenshots of the README and docs/artwork.md: the real game in a virtual X
# display, driven with keys, each screen captured from its window and enlarged three times
# without smoothing.
#
#   docs/make-screenshots.sh [--binary PROGRAM] [--run-dir DIR] [--out DIR]
#
#   --binary   the built game (default: build/glissade)
#   --run-dir  a run directory holding VeraBd.ttf (default: build/run)
#   --out      where the pictures go (default: docs/)
#
# The pictures show the console's own table (gp2x), but for the controls card, which only
# the layouts of ours have: it is shown in the desktop's pc layout.
#
# It builds nothing. The game runs in a temporary working directory with the font and a
# small showcase pack written here with its pars, whose red blocks reach their balls with
# a single push from where the cursor stands. Needs Xvfb, xdotool, ImageMagick and python3.
#
# The panel "Can't skip this level!" answers the console's R button, which has no key
# on the keyboard, so the game cannot be driven to it here; it has no screenshot.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"

binary="$root/build/glissade"
run_dir="$root/build/run"
out_dir="$here"
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="${2:?--binary needs a program}"; shift 2 ;;
    --run-dir) run_dir="${2:?--run-dir needs a folder}"; shift 2 ;;
    --out) out_dir="${2:?--out needs a folder}"; shift 2 ;;
    -h|--help) sh "$root/scripts/print-help.sh" "$here/make-screenshots.sh"; exit 0 ;;
    *) echo "make-screenshots.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "make-screenshots.sh: '$binary' is not a built game program" >&2; exit 2; }
[ -f "$run_dir/VeraBd.ttf" ] || { echo "make-screenshots.sh: no VeraBd.ttf in '$run_dir'" >&2; exit 2; }
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "make-screenshots.sh: '$tool' is not installed" >&2; exit 2; }
done
mkdir -p "$out_dir"
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"

work="$(mktemp -d /tmp/glissade-screenshots-XXXXXX)"
xvfb_pid=""
game_pid=""
cleanup() {
  # The game ignores SIGTERM by design: it is stopped with SIGKILL, by its own PID only.
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null || true; fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The working directory: the font, and one pack of three levels with their pars and a
# record for the first.
mkdir -p "$work/game/kubrill"
cp "$run_dir/VeraBd.ttf" "$work/game/"
printf 'showcase\n' >"$work/game/kubrill/packs.list"
python3 - "$work/game/kubrill" <<'LEVELS'
import struct, sys
legend = {'.': 0, '#': 1, 'R': 2, 'B': 3, 'G': 4, 'Y': 5, 'X': 6, 'r': 7, 'b': 8, 'g': 9,
          'y': 10, 'o': 11, '>': 12, 'v': 13, '<': 14, '^': 15}
# Only red balls carry a rule in the first two levels, so one push of the red block solves
# them; the third has a blue ball too, so its red block stands at home with the level unsolved.
levels = [
    ("Around the Bend", [
        "...............",
        ".#############.",
        ".#R....>....v#.",
        ".#...........#.",
        ".#..B.....Y..#.",
        ".#....o.o....#.",
        ".#..X.....X..#.",
        ".#...>...<...#.",
        ".#..X.....X..#.",
        ".#....o.o....#.",
        ".#..G.....B..#.",
        ".#...........#.",
        ".#r.........<#.",
        ".#############.",
        "...............",
    ]),
    ("Four Corners", [
        "X.............X",
        "...............",
        "..R.......r#...",
        "...#.......#...",
        "....B.....G....",
        "...............",
        "......>o<......",
        ".....#.X.#.....",
        "......^o^......",
        "...............",
        "....Y.....B....",
        "...#.......#...",
        "...............",
        "...............",
        "X.............X",
    ]),
    ("Last Light", [
        "#.............#",
        ".#...........#.",
        "..R..........r#",
        "...#.......#...",
        "b...B.....Y....",
        ".....#...#.....",
        "......G.o......",
        ".......X.......",
        "......o.B......",
        ".....#...#.....",
        "....>.....<....",
        "...#.......#...",
        "..#.........#..",
        ".#...........#.",
        "#.............#",
    ]),
]
pack = b""
for title, rows in levels:
    rows = rows + ["." * 15] * (15 - len(rows))
    assert len(rows) == 15 and all(len(row) == 15 for row in rows), title
    pack += title.encode("latin-1").ljust(16, b"\0")
    pack += bytes(legend[ch] for row in rows for ch in row)
folder = sys.argv[1]
open(folder + "/showcase.lpk", "wb").write(pack)
# A record of 1 turn for the first level, its par: it shows as optimal, and solving it
# again the long way round shows the completed panel.
open(folder + "/showcase.scd", "wb").write(struct.pack("<3H", 1, 0, 0))
# The pars: "GPAR", version 1, the level count, a par per level.
open(folder + "/showcase.par", "wb").write(struct.pack("<4sBH3H", b"GPAR", 1, 3, 1, 1, 2))
LEVELS

# The virtual display, on a display number that the X server picks itself.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "make-screenshots.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# Starts the game with these arguments and finds its window.
start_game() {
  (cd "$work/game" && exec "$binary" "$@" >"$work/game.log" 2>&1) &
  game_pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(xdotool search --name '^Glissade$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "make-screenshots.sh: the game's window did not appear" >&2; cat "$work/game.log" >&2; exit 1; }
  # No window manager: the keyboard goes to the window under the pointer.
  xdotool mousemove --window "$window" 40 40
}

start_game

# Holds the keys for 40 ms, in one xdotool run so that one process times the hold: the
# game acts on controls held at a paced sample, one every 75 ms, so this is one step.
press() {
  local args=()
  for key in "$@"; do args+=(keydown "$key"); done
  args+=(sleep 0.04)
  for key in "$@"; do args+=(keyup "$key"); done
  xdotool "${args[@]}"
  sleep 0.25
}
shot() {
  import -window "$window" "$work/$1.png"
  convert "$work/$1.png" -scale 300% "$out_dir/screenshot-$1.png"
  echo "$out_dir/screenshot-$1.png"
}
# Presses the keys until the window shows something new: a press that reaches the game
# before it samples its controls is repeated, so a busy machine does not derail the run.
# The screen is watched for a while after each press, so that a press the game took but
# has not drawn yet is not repeated (which would move the cursor a cell too far).
press_and_see() {
  import -window "$window" "$work/before.png"
  for _ in 1 2 3 4 5 6; do
    press "$@"
    for _ in 1 2 3 4 5 6 7 8; do
      import -window "$window" "$work/after.png"
      compare -metric AE "$work/before.png" "$work/after.png" null: 2>/dev/null || return 0
      sleep 0.1
    done
  done
  echo "make-screenshots.sh: pressing '$*' changed nothing on the screen" >&2
  exit 1
}

# True when the window now shows the w x h piece at (sx, sy) of an image of assets/ at
# (x, y), a few pixels aside (black text written over it); the look is kept in now.png.
showing() {  # IMAGE SX SY W H X Y
  convert "$root/assets/$1.bmp" -crop "$4x$5+$2+$3" +repage "$work/piece.png"
  import -window "$window" "$work/now.png"
  convert "$work/now.png" -crop "$4x$5+$6+$7" +repage "$work/seen.png"
  local differing
  differing=$(compare -metric AE -fuzz 4% "$work/piece.png" "$work/seen.png" null: 2>&1 || true)
  awk -v n="${differing%% *}" 'BEGIN { exit !(n + 0 <= 120) }'
}
# Waits for a piece to show, or to go; a panel or plate is up for three seconds only, and
# on a busy machine a fixed pause can miss it.
wait_showing() {
  for _ in $(seq 100); do showing "$@" && return 0; sleep 0.1; done
  echo "make-screenshots.sh: $1 ($*) never showed" >&2; exit 1
}
wait_gone() {
  for _ in $(seq 100); do showing "$@" || return 0; sleep 0.1; done
  echo "make-screenshots.sh: $1 ($*) never went" >&2; exit 1
}
keep() {
  convert "$work/now.png" -scale 300% "$out_dir/screenshot-$1.png"
  echo "$out_dir/screenshot-$1.png"
}
par_tab="marks 0 76 56 22 133 132"          # the par tab under a title plate
completed_panel="messages 0 0 79 60 80 90"
record_panel="messages 79 0 79 60 80 90"
# A level's title plate shows and goes; the level is then in play.
wait_for_play() { wait_showing $par_tab; wait_gone $par_tab; }

sleep 1
shot title
press_and_see space    # "start": the pack's first level and its title plate with its par
wait_showing $par_tab
keep title-plate
wait_gone $par_tab     # the plate goes after 3000 ms
for key in Right Right Down Down; do
  press_and_see "$key"  # the cursor from (0, 0) onto the red block at (2, 2)
done
sleep 0.3
shot level             # its record equals its par: "optimal"
press_and_see space Right  # one push: right, down and left round the frame onto the red ball
wait_showing $completed_panel
keep completed-panel   # solved with more turns than the level's record of 1; the block at home
wait_gone $completed_panel
wait_for_play          # the second level
press_and_see space Right  # the red block under the cursor slides onto its ball
wait_showing $record_panel
keep record-panel      # no record yet: "New RECORD!"
wait_gone $record_panel
wait_for_play          # the third level
press_and_see space Right  # the red block onto its ball; the blue ball still waits
sleep 1
shot home-mark         # the red block at home, the par beside no record yet
press_and_see Escape
sleep 0.3
shot game-menu

# The desktop's layout, as ./play.sh starts it: F1 shows the card of its controls.
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
start_game --buttons pc
sleep 1
press_and_see F1
sleep 0.3
shot controls-card

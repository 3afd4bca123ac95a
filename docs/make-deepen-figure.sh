#!/usr/bin/env bash
#:help
# Draws docs/deepen-climbs.png from docs/deepen-climbs.tsv: the best par that glissade-levels
# deepen had reached, against the minutes it had run, one line for each number of blocks.
# The table's lines are "BLOCKS SECONDS PAR", one for every rise of the best par of a run.
# Needs ImageMagick's convert and the Bitstream Vera font.
#   docs/make-deepen-figure.sh          redraw the picture
#   docs/make-deepen-figure.sh --help   this text
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h|--help) sh scripts/print-help.sh docs/make-deepen-figure.sh; exit 0 ;;
  "") ;;
  *) echo "make-deepen-figure.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
esac

font=/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf
command -v convert >/dev/null || { echo "make-deepen-figure.sh: ImageMagick's convert is missing (Debian package imagemagick)" >&2; exit 1; }
[ -f "$font" ] || { echo "make-deepen-figure.sh: $font is missing (Debian package ttf-bitstream-vera)" >&2; exit 1; }
table=docs/deepen-climbs.tsv

left=44 right=110 upper=34 lower=34 plot_width=480 plot_height=240
minutes=20
top=10
while read -r _ _ par; do
  while [ "$par" -gt "$top" ]; do top=$((top + 10)); done
done < <(grep -v '^#' "$table")
width=$((left + plot_width + right))
height=$((upper + plot_height + lower))
base=$((upper + plot_height))
xof() { echo $((left + $1 * plot_width / (minutes * 60))); }
yof() { echo $((base - $1 * plot_height / top)); }

draw=()
for ((turns = 0; turns <= top; turns += 10)); do
  y=$(yof "$turns")
  draw+=(-stroke '#d8d8d8' -draw "line $left,$y $((left + plot_width)),$y")
  draw+=(-stroke none -fill '#404040' -pointsize 10 -draw "text $((left - 26)),$((y + 4)) '$turns'")
done
for m in 0 1 5 10 15 20; do
  x=$(xof $((m * 60)))
  draw+=(-stroke '#d8d8d8' -draw "line $x,$upper $x,$base")
  draw+=(-stroke none -fill '#404040' -pointsize 10 -draw "text $((x - 3)),$((base + 14)) '$m'")
done
colours=('#3a6fb0' '#c0392b' '#2e8b57' '#b8860b')
k=0
for blocks in $(grep -v '^#' "$table" | awk '{print $1}' | sort -n | uniq); do
  colour=${colours[k % 4]}
  points=""
  last_y=""
  while read -r seconds par; do
    x=$(xof "$seconds")
    y=$(yof "$par")
    # A step line: the best par holds until the next rise.
    [ -n "$last_y" ] && points+="$x,$last_y "
    points+="$x,$y "
    last_y=$y
  done < <(awk -v b="$blocks" '!/^#/ && $1 == b {print $2, $3}' "$table")
  points+="$(xof $((minutes * 60))),$last_y"
  draw+=(-stroke "$colour" -strokewidth 2 -fill none -draw "polyline $points" -strokewidth 1)
  draw+=(-stroke none -fill "$colour" -pointsize 11 -draw "text $((left + plot_width + 8)),$((last_y + 4)) '$blocks blocks'")
  k=$((k + 1))
done
draw+=(-stroke '#202020' -draw "line $left,$base $((left + plot_width)),$base" -draw "line $left,$upper $left,$base")
convert -size "${width}x${height}" xc:white -font "$font" \
  -fill '#202020' -pointsize 13 -draw "text $left,20 'deepen: best par against minutes of search'" \
  -pointsize 10 -draw "text $((left + plot_width / 2 - 20)),$((height - 6)) 'minutes'" \
  -draw "text 4,$((upper - 8)) 'par'" "${draw[@]}" docs/deepen-climbs.png
echo "docs/deepen-climbs.png: $k runs, par scale to $top"

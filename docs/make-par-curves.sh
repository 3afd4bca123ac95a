#!/usr/bin/env bash
#:help
# Draws each shipped pack's par curve (the par of every level, by level number) as
# docs/par-curve-NAME.png, for the packs of levels/packs.order, all on one scale so that
# the packs can be compared. Needs ImageMagick's convert and the Bitstream Vera font.
#   docs/make-par-curves.sh          redraw every picture
#   docs/make-par-curves.sh --help   this text
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h|--help) sh scripts/print-help.sh docs/make-par-curves.sh; exit 0 ;;
  "") ;;
  *) echo "make-par-curves.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
esac

font=/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf
if ! command -v convert >/dev/null; then
  echo "make-par-curves.sh: ImageMagick's convert is missing (Debian package imagemagick)" >&2
  exit 1
fi
if [ ! -f "$font" ]; then
  echo "make-par-curves.sh: $font is missing (Debian package ttf-bitstream-vera)" >&2
  exit 1
fi

# The pars of one pack, one a line, in level order; fails when a level has no Par:.
pars_of() {
  local file="levels/$1.txt"
  local titles pars
  titles=$(grep -c '^Title:' "$file" || true)
  pars=$(grep -c '^Par:' "$file" || true)
  if [ "$titles" -ne "$pars" ]; then
    echo "make-par-curves.sh: $file has $titles levels but $pars Par: lines; solve the pack first" >&2
    exit 1
  fi
  sed -n 's/^Par: *\([0-9][0-9]*\) *$/\1/p' "$file"
}

mapfile -t packs < levels/packs.order

# One vertical scale for all pictures: the highest par, rounded up to a multiple of 5.
top=5
for pack in "${packs[@]}"; do
  while read -r par; do
    while [ "$par" -gt "$top" ]; do top=$((top + 5)); done
  done < <(pars_of "$pack")
done

bar=14          # width of one level's bar
gap=4           # space between bars
left=44         # room for the turn labels
right=16
upper=34        # room for the heading
lower=34        # room for the level numbers
plot_height=200

for pack in "${packs[@]}"; do
  mapfile -t pars < <(pars_of "$pack")
  count=${#pars[@]}
  width=$((left + count * (bar + gap) + right))
  height=$((upper + plot_height + lower))
  base=$((upper + plot_height))
  draw=()
  # Grid lines and turn labels every 5 turns.
  for ((turns = 0; turns <= top; turns += 5)); do
    y=$((base - turns * plot_height / top))
    draw+=(-stroke '#d8d8d8' -draw "line $left,$y $((width - right)),$y")
    draw+=(-stroke none -fill '#404040' -pointsize 10 -draw "text $((left - 26)),$((y + 4)) '$turns'")
  done
  # One bar per level, its par above it; level numbers under the first level and every fifth.
  lowest=${pars[0]}
  highest=${pars[0]}
  for ((i = 0; i < count; i++)); do
    par=${pars[i]}
    ((par < lowest)) && lowest=$par
    ((par > highest)) && highest=$par
    x0=$((left + gap / 2 + i * (bar + gap)))
    x1=$((x0 + bar - 1))
    y=$((base - par * plot_height / top))
    draw+=(-stroke none -fill '#3a6fb0' -draw "rectangle $x0,$y $x1,$base")
    draw+=(-fill '#202020' -pointsize 8 -draw "text $((x0 + 1)),$((y - 3)) '$par'")
    level=$((i + 1))
    if [ "$level" -eq 1 ] || [ $((level % 5)) -eq 0 ]; then
      draw+=(-fill '#404040' -pointsize 10 -draw "text $x0,$((base + 14)) '$level'")
    fi
  done
  draw+=(-stroke '#202020' -draw "line $left,$base $((width - right)),$base" -draw "line $left,$upper $left,$base")
  out="docs/par-curve-$pack.png"
  convert -size "${width}x${height}" xc:white -font "$font" \
    -fill '#202020' -pointsize 13 -draw "text $left,20 '$pack: par by level'" \
    -pointsize 10 -draw "text $((width / 2 - 20)),$((height - 6)) 'level'" -draw "text 4,$((upper - 8)) 'turns'" \
    "${draw[@]}" "$out"
  echo "$out: $count levels, par $lowest to $highest"
done

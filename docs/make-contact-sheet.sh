#!/bin/sh
#:help
# Remakes docs/contact-sheet.png: the nine images of assets/ on one sheet, each enlarged
# three times without smoothing and labelled with its file name. Needs ImageMagick.
#
#   docs/make-contact-sheet.sh [ASSETS-FOLDER [OUTPUT-PNG]]
#                         defaults: the repository's assets/ and docs/contact-sheet.png
set -eu

case "${1:-}" in
    -h|--help) sh "$(dirname "$0")/../scripts/print-help.sh" "$0"; exit 0 ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
assets=${1:-"$here/../assets"}
output=${2:-"$here/contact-sheet.png"}
font=/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf

command -v montage >/dev/null 2>&1 || { echo "make-contact-sheet: ImageMagick's montage is missing (apt-get install imagemagick)" >&2; exit 1; }
[ -f "$font" ] || { echo "make-contact-sheet: $font is missing (apt-get install ttf-bitstream-vera)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Largest first, so the rows pack well; -scale repeats pixels, it never smooths.
order="title board_background side_panel messages game_menu marks tiles pointer cursor"
for stem in $order; do
    [ -f "$assets/$stem.bmp" ] || { echo "make-contact-sheet: $assets/$stem.bmp is missing" >&2; exit 1; }
    convert "$assets/$stem.bmp" -scale 300% "$work/$stem.png"
done
# Room beside the two small images for their labels.
for stem in pointer cursor; do
    convert "$work/$stem.png" -background '#202030' -gravity center -extent 150x48 "$work/$stem.png"
done
echo "enlarged the nine images of $assets"

cd "$work"
montage -font "$font" -pointsize 18 -fill '#e8e8f0' -background '#202030' \
    -label '%t.bmp' title.png board_background.png side_panel.png \
    -tile 3x1 -geometry +12+12 row1.png
montage -font "$font" -pointsize 18 -fill '#e8e8f0' -background '#202030' \
    -label '%t.bmp' messages.png game_menu.png marks.png \
    -tile 3x1 -geometry +12+12 row2.png
montage -font "$font" -pointsize 18 -fill '#e8e8f0' -background '#202030' \
    -label '%t.bmp' tiles.png pointer.png cursor.png \
    -tile 3x1 -geometry +12+12 row3.png
# No time stamps in the file, so an unchanged sheet stays byte-identical.
convert -background '#202030' -gravity center row1.png row2.png row3.png -append +repage -depth 8 \
    -define png:exclude-chunks=date,time +set date:create +set date:modify "$output"
echo "wrote $output"

#!/usr/bin/env bash
#:help
# Makes the MiyooCFW package of an armel bundle: an IPK, which the console's opkg installs
# from /mnt/pkgs. An IPK is an ar archive of debian-binary ("2.0"), control.tar.gz (the
# control file) and data.tar.gz (what goes on the card, from its root /). The card gets
#   mnt/games/glissade/                  the bundle's program, libraries, loader, packs and
#                                        font, the launcher glissade.sh (starting the game
#                                        in the miyoo button layout) and the icon glissade.png
#   mnt/gmenu2x/sections/games/glissade.lnk
#                                        the menu's link: title, description, icon, exec
# The same files give the same bytes: sorted, every owner 0:0, one fixed time, gzip -n.
# Called by bundle.sh armel --ipk; tests/package/ipk_check.py checks the package.
#
#   scripts/make-ipk.sh BUNDLE_FOLDER LAUNCHER VERSION IPK
#                          lays out the package from the unpacked bundle folder with
#                          LAUNCHER as its glissade.sh, and writes it as IPK
#   scripts/make-ipk.sh --pack FOLDER IPK
#                          writes FOLDER/control and FOLDER/data, laid out already, as IPK
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() { sh "$here/print-help.sh" "$here/make-ipk.sh"; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Where the game lies on the console, the path the menu's link starts it by.
game_folder=mnt/games/glissade
link_file=mnt/gmenu2x/sections/games/glissade.lnk
# Every entry gets this time: 1980-01-01 00:00 UTC, the earliest a FAT card (MiyooCFW's
# /mnt) can hold, so that the files on the card carry the package's own times.
fixed_time=315532800

# One ar member: its 60-byte header (name, time, owner, group, mode, size), its bytes, and
# a newline where the size is odd. The names end without a slash, as dpkg-deb writes them.
ar_member() {
  local file="$1" size
  size=$(stat -c %s "$file")
  printf '%-16s%-12s%-6s%-6s%-8s%-10s`\n' "$(basename "$file")" "$fixed_time" 0 0 100644 "$size"
  cat "$file"
  if [ $((size % 2)) -eq 1 ]; then printf '\n'; fi
}

# A folder as a gzipped tar of its entries, "./" first, sorted, owned by 0:0.
tar_gz() {
  tar -C "$1" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$fixed_time" \
    --format=gnu -cf - . | gzip -9n > "$2"
}

# The one way a package is written: the bundle and the check both use it.
write_ipk() {
  local folder="$1" ipk="$2" parts="$scratch/parts"
  mkdir -p "$parts"
  printf '2.0\n' > "$parts/debian-binary"
  tar_gz "$folder/control" "$parts/control.tar.gz"
  tar_gz "$folder/data" "$parts/data.tar.gz"
  mkdir -p "$(dirname "$ipk")"
  {
    printf '!<arch>\n'
    for member in debian-binary control.tar.gz data.tar.gz; do ar_member "$parts/$member"; done
  } > "$ipk.partial"
  mv "$ipk.partial" "$ipk"
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  --pack)
    [ $# -eq 3 ] || { usage >&2; exit 2; }
    write_ipk "$2" "$3"
    exit 0 ;;
esac
[ $# -eq 4 ] || { usage >&2; exit 2; }
bundle="$1" launcher="$2" version="$3" ipk="$4"
for needed in glissade glissade.sh lib kubrill/packs.list VeraBd.ttf; do
  if [ ! -e "$bundle/$needed" ]; then
    echo "make-ipk.sh: $bundle has no $needed: is it a bundle folder?" >&2
    exit 1
  fi
done
maintainer=$(sed -n 's/^set(GLISSADE_MAINTAINER "\(.*\)")$/\1/p' "$here/../cmake/Package.cmake")
[ -n "$maintainer" ] || { echo "make-ipk.sh: no maintainer in cmake/Package.cmake" >&2; exit 1; }

stage="$scratch/stage"
data="$stage/data"
mkdir -p "$stage/control" "$data/$(dirname "$game_folder")" "$data/$(dirname "$link_file")"
cp -R "$bundle" "$data/$game_folder"
# CONSOLE.txt tells how to copy the folder bundle and its gp2x buttons; docs/miyoo.md tells
# of the package.
rm -f "$data/$game_folder/CONSOLE.txt"
cp "$launcher" "$data/$game_folder/glissade.sh"
cp "$here/../assets/icons/glissade-32.png" "$data/$game_folder/glissade.png"

cat > "$data/$link_file" <<LINK
title=Glissade
description=Sliding-block puzzle: push the blocks onto the balls of their colour
icon=/$game_folder/glissade.png
exec=/$game_folder/glissade.sh
LINK

# opkg's control file. The package brings its own libraries and loader, so it depends on
# nothing; "arm" is the architecture MiyooCFW's opkg installs.
cat > "$stage/control/control" <<CONTROL
Package: glissade
Version: $version
Architecture: arm
Maintainer: $maintainer
Section: games
Priority: optional
Description: Sliding-block puzzle: push the blocks onto the balls of their colour
CONTROL

# The modes of the files, whatever the umask of the machine that made the bundle: what
# runs is 755 (the program, the launcher, the loader and the libraries that came so),
# the rest 644.
find "$stage/control" "$data" -type d -exec chmod 755 {} +
find "$data" -type f -perm -u+x -exec chmod 755 {} +
find "$stage/control" "$data" -type f ! -perm -u+x -exec chmod 644 {} +

write_ipk "$stage" "$ipk"

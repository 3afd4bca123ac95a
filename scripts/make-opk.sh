#!/usr/bin/env bash
#:help
# Makes the OpenDingux package of a mipsel bundle: an OPK, the read-only SquashFS image
# that the console mounts and starts from. Its root holds the bundle's program, libraries,
# loader, packs and font, the launcher glissade.sh (starting the game in the dingux button
# layout), the menu entry default.gcw0.desktop and the 32-pixel icon glissade.png.
# The same files give the same bytes: sorted, every owner root, every time 0, one
# compressor. Called by bundle.sh mipsel --opk; tests/package/opk_check.py checks the image.
#
#   scripts/make-opk.sh BUNDLE_FOLDER LAUNCHER OPK   lays out the package from the unpacked
#                                                    bundle folder with LAUNCHER as its
#                                                    glissade.sh, and writes the image OPK
#   scripts/make-opk.sh --image FOLDER OPK           writes FOLDER, laid out already, as OPK
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() { sh "$here/print-help.sh" "$here/make-opk.sh"; }

# The one way an image is written: the bundle and the check both use it.
write_image() {
  local folder="$1" image="$2"
  rm -f "$image.partial"
  # gzip is the compressor every OpenDingux kernel reads. No extended attributes, no NFS
  # export table and one processor, so nothing of this machine or its timing gets in.
  mksquashfs "$folder" "$image.partial" -noappend -all-root -no-xattrs -no-exports \
    -comp gzip -b 131072 -mkfs-time 0 -all-time 0 -processors 1 -quiet >/dev/null
  mv "$image.partial" "$image"
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  --image)
    [ $# -eq 3 ] || { usage >&2; exit 2; }
    write_image "$2" "$3"
    exit 0 ;;
esac
[ $# -eq 3 ] || { usage >&2; exit 2; }
bundle="$1" launcher="$2" image="$3"
for needed in glissade glissade.sh lib kubrill/packs.list VeraBd.ttf; do
  if [ ! -e "$bundle/$needed" ]; then
    echo "make-opk.sh: $bundle has no $needed: is it a bundle folder?" >&2
    exit 1
  fi
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root="$stage/opk"
cp -R "$bundle" "$root"
# CONSOLE.txt tells how to copy the folder bundle; docs/opendingux.md tells of the package.
rm -f "$root/CONSOLE.txt"

# The console's own launcher starts glissade.sh: the bundle's launcher, in the layout that
# the caller chose (bundle.sh names dingux, as OpenDingux sends the buttons as keys).
cp "$launcher" "$root/glissade.sh"
chmod 755 "$root/glissade.sh"

cat > "$root/default.gcw0.desktop" <<'DESKTOP'
[Desktop Entry]
Type=Application
Name=Glissade
Comment=Sliding-block puzzle: push the blocks onto the balls of their colour
Exec=glissade.sh
Icon=glissade
Terminal=false
Categories=games;
DESKTOP
cp "$here/../assets/icons/glissade-32.png" "$root/glissade.png"

# The modes of the files, whatever the umask of the machine that made the bundle: what
# runs is 755 (the program, the launcher, the loader and the libraries that came so),
# the rest 644.
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -perm -u+x -exec chmod 755 {} +
find "$root" -type f ! -perm -u+x -exec chmod 644 {} +

mkdir -p "$(dirname "$image")"
write_image "$root" "$image"

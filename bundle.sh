#!/usr/bin/env bash
#:help
# Makes the bundle for a console, dist/glissade-VERSION-ARCH.tar.gz: the game built for
# ARCH, its packs and font, every shared library it needs (found from the dynamic
# sections, recursively, in the target's sysroot), the C library and the dynamic loader,
# a launcher with the player's folder rules, and CONSOLE.txt. It needs nothing of the
# console's own system but a Linux kernel. Then checks it: unpacked into an empty folder,
# its launcher run through the emulator must show the title (tests/e2e/bundle_title.py).
#
#   ./bundle.sh armel          ARM, ARMv5TE and later, soft-float EABI
#   ./bundle.sh mipsel         MIPS32r2 with FPU, little-endian
#   ./bundle.sh mipsel --opk   also the OpenDingux package, dist/glissade-VERSION-gcw0.opk
#                              (scripts/make-opk.sh), and its check (tests/package/opk_check.py)
set -euo pipefail
cd "$(dirname "$0")"

target="" opk=false
for argument in "$@"; do
  case "$argument" in
    armel|mipsel) [ -z "$target" ] || { echo "bundle.sh: one target at a time (try --help)" >&2; exit 2; }
                  target="$argument" ;;
    --opk) opk=true ;;
    -h|--help) sh scripts/print-help.sh bundle.sh; exit 0 ;;
    *) echo "bundle.sh: unknown argument '$argument' (try --help)" >&2; exit 2 ;;
  esac
done
case "$target" in
  armel) arch=armel; triplet=arm-linux-gnueabi; emulator=(qemu-arm -cpu arm926) ;;
  mipsel) arch=mipsel; triplet=mipsel-linux-gnu; emulator=(qemu-mipsel -cpu 24Kf) ;;
  *) echo "bundle.sh: the argument is the target, armel or mipsel (try --help)" >&2; exit 2 ;;
esac
if $opk && [ "$arch" != mipsel ]; then
  echo "bundle.sh: --opk makes the OpenDingux package, which is for mipsel consoles only (./bundle.sh mipsel --opk)" >&2
  exit 2
fi

# The button layout the launcher gives the game: the folder bundle keeps the GP2X's.
buttons=gp2x

bash scripts/console-build.sh "$arch" glissade level_packs run_directory

build="build-$arch"
sysroot="build-sysroot/$arch"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if [ -z "$version" ]; then
  echo "bundle.sh: no project version in $build/CMakeCache.txt" >&2
  exit 1
fi
name="glissade-$version-$arch"
echo "== Laying out $name"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
bundle="$stage/$name"
mkdir -p "$bundle/lib" "$bundle/kubrill"

# The program without its debugging information, and the run directory's data.
"$triplet-strip" --strip-debug -o "$bundle/glissade" "$build/glissade"
cp "$build/run/VeraBd.ttf" "$build/run/VeraBd.LICENCE.txt" "$bundle/"
cp "$build/run/kubrill/packs.list" "$bundle/kubrill/"
while IFS= read -r pack; do
  [ -n "$pack" ] && cp "$build/run/kubrill/$pack.lpk" "$bundle/kubrill/"
done < "$build/run/kubrill/packs.list"

# Every library the program needs, and every library those need, by the names in their
# dynamic sections, looked up in the sysroot as the loader would: in the file's own run
# path first (libpulse keeps a private library in one), then in the system's folders.
# In the bundle they all lie in lib/, which the launcher names before any run path.
system_folders=("/lib/$triplet" "/usr/lib/$triplet" "/lib" "/usr/lib")
needed_by() { readelf -d "$1" | sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]$/\1/p'; }
run_path_of() { readelf -d "$1" | sed -n 's/.*Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\2/p' | tr ':' '\n'; }
pending=("$build/glissade")  # files of the build or the sysroot whose libraries are still to find
while [ ${#pending[@]} -gt 0 ]; do
  file="${pending[0]}"
  pending=("${pending[@]:1}")
  origin=$(dirname "${file#$sysroot}")
  folders=()
  while IFS= read -r folder; do
    [ -n "$folder" ] && folders+=("$sysroot${folder//\$ORIGIN/$origin}")
  done < <(run_path_of "$file")
  for folder in "${system_folders[@]}"; do folders+=("$sysroot$folder"); done
  while IFS= read -r library; do
    [ -e "$bundle/lib/$library" ] && continue
    found=""
    for folder in "${folders[@]}"; do
      if [ -e "$folder/$library" ]; then found="$folder/$library"; break; fi
    done
    if [ -z "$found" ]; then
      echo "bundle.sh: $(basename "$file") needs $library, which is not in $sysroot" >&2
      exit 1
    fi
    cp -L "$found" "$bundle/lib/$library"
    pending+=("$found")
  done < <(needed_by "$file")
done

# The dynamic loader the program names (the C library names it too, so it is there already).
interpreter=$(readelf -l "$bundle/glissade" | sed -n 's/.*Requesting program interpreter: \(.*\)\]$/\1/p')
loader="$(basename "$interpreter")"
if [ -z "$interpreter" ] || [ ! -e "$sysroot$interpreter" ]; then
  echo "bundle.sh: the program's loader '$interpreter' is not in $sysroot" >&2
  exit 1
fi
[ -e "$bundle/lib/$loader" ] || cp -L "$sysroot$interpreter" "$bundle/lib/$loader"

# The launcher, with the button layout of this bundle, and the player's folder rules it uses
# when its folder is read-only (the Debian package's launcher uses the same file).
launcher_for() {  # the launcher that starts the game in the button layout $1
  sed -e "s|@LOADER@|$loader|g" -e "s|@BUTTONS@|$1|g" -e "s|@EMULATOR@|${emulator[0]}|g" \
    scripts/bundle-launcher.sh.in
}
launcher_for "$buttons" > "$bundle/glissade.sh"
cp packaging/player-folder.sh "$bundle/player-folder.sh"
chmod 755 "$bundle/glissade.sh"
sed -e "s/@NAME@/$name/g" -e "s/@ARCH@/$arch/g" scripts/CONSOLE.txt.in > "$bundle/CONSOLE.txt"

echo "== Writing dist/$name.tar.gz"
mkdir -p dist
# The same files give the same bytes: sorted, no owners, no times.
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - "$name" |
  gzip -9n > "dist/$name.tar.gz.partial"
mv "dist/$name.tar.gz.partial" "dist/$name.tar.gz"
echo "$(du -h "dist/$name.tar.gz" | cut -f1)  dist/$name.tar.gz: $(ls "$bundle/lib" | wc -l) libraries"
if $opk; then
  opk_file="dist/glissade-$version-gcw0.opk"
  echo "== Writing $opk_file"
  # OpenDingux sends the buttons as keys: the package's launcher names the dingux layout.
  launcher_for dingux > "$stage/opk-launcher.sh"
  bash scripts/make-opk.sh "$bundle" "$stage/opk-launcher.sh" "$opk_file"
  echo "$(du -h "$opk_file" | cut -f1)  $opk_file"
fi

echo "== Checking the bundle on its own under the emulator"
emulator_arguments=()
for word in "${emulator[@]}"; do emulator_arguments+=("--emulator=$word"); done
python3 tests/e2e/bundle_title.py --bundle "dist/$name.tar.gz" --assets assets "${emulator_arguments[@]}"
if $opk; then
  echo "== Checking the OpenDingux package"
  python3 tests/package/opk_check.py --opk "$opk_file" --icon assets/icons/glissade-32.png
fi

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
#   ./bundle.sh arm64          64-bit ARM (AArch64), Cortex-A53 and later
#   ./bundle.sh mipsel --opk   also the OpenDingux package, dist/glissade-VERSION-gcw0.opk
#                              (scripts/make-opk.sh), and its check (tests/package/opk_check.py)
#   ./bundle.sh armel --ipk    also the MiyooCFW package, dist/glissade-VERSION-miyoo.ipk
#                              (scripts/make-ipk.sh), and its check (tests/package/ipk_check.py)
#   ./bundle.sh arm64 --portmaster
#                              also the PortMaster port, dist/glissade-VERSION-portmaster.zip
#                              (scripts/make-portmaster.py), and its check
#                              (tests/package/portmaster_check.py)
#   ./bundle.sh web            the browser's page, dist/glissade-VERSION-web.zip: index.html at
#                              its top and the files it loads, for any static web host; the
#                              same bytes at every build (docs/web.md)
set -euo pipefail
cd "$(dirname "$0")"

target="" opk=false ipk=false portmaster=false
if [ "${1:-}" = web ]; then
  [ $# -eq 1 ] || { echo "bundle.sh: web takes no options (try --help)" >&2; exit 2; }
  bash scripts/web-build.sh
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
  [ -n "$version" ] || { echo "bundle.sh: no project version in build-web/CMakeCache.txt" >&2; exit 1; }
  mkdir -p dist
  /usr/bin/python3 scripts/make-web-zip.py build-web/page "dist/glissade-$version-web.zip"
  echo "$(du -h "dist/glissade-$version-web.zip" | cut -f1)  dist/glissade-$version-web.zip"
  exit 0
fi
for argument in "$@"; do
  case "$argument" in
    armel|mipsel|arm64) [ -z "$target" ] || { echo "bundle.sh: one target at a time (try --help)" >&2; exit 2; }
                  target="$argument" ;;
    --opk) opk=true ;;
    --ipk) ipk=true ;;
    --portmaster) portmaster=true ;;
    -h|--help) sh scripts/print-help.sh bundle.sh; exit 0 ;;
    *) echo "bundle.sh: unknown argument '$argument' (try --help)" >&2; exit 2 ;;
  esac
done
case "$target" in
  armel) arch=armel; triplet=arm-linux-gnueabi; emulator=(qemu-arm -cpu arm926) ;;
  mipsel) arch=mipsel; triplet=mipsel-linux-gnu; emulator=(qemu-mipsel -cpu 24Kf) ;;
  arm64) arch=arm64; triplet=aarch64-linux-gnu; emulator=(qemu-aarch64 -cpu cortex-a53) ;;
  *) echo "bundle.sh: the argument is the target, armel, mipsel or arm64 (try --help)" >&2; exit 2 ;;
esac
if $opk && [ "$arch" != mipsel ]; then
  echo "bundle.sh: --opk makes the OpenDingux package, which is for mipsel consoles only (./bundle.sh mipsel --opk)" >&2
  exit 2
fi
if $ipk && [ "$arch" != armel ]; then
  echo "bundle.sh: --ipk makes the MiyooCFW package, which is for armel consoles only (./bundle.sh armel --ipk)" >&2
  exit 2
fi
if $portmaster && [ "$arch" != arm64 ]; then
  echo "bundle.sh: --portmaster makes the PortMaster port, which is for aarch64 handhelds only (./bundle.sh arm64 --portmaster)" >&2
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

# The oldest kernel the bundle runs on: the highest that any of its files' ABI notes names
# (the C library's: 3.2 on armel and mipsel, 3.7 on arm64).
kernel=$(for file in "$bundle/glissade" "$bundle"/lib/*; do readelf -n "$file"; done |
  sed -n 's/.*OS: Linux, ABI: \([0-9.]*\).*/\1/p' | sort -V | tail -n 1)
if [ -z "$kernel" ]; then
  echo "bundle.sh: no file of the bundle names the Linux version it needs" >&2
  exit 1
fi
echo "The bundle needs Linux $kernel or later"

# The launcher, with the button layout of this bundle, and the player's folder rules it uses
# when its folder is read-only (the Debian package's launcher uses the same file).
launcher_for() {  # the launcher that starts the game in the button layout $1
  sed -e "s|@LOADER@|$loader|g" -e "s|@BUTTONS@|$1|g" -e "s|@EMULATOR@|${emulator[0]}|g" \
    scripts/bundle-launcher.sh.in
}
launcher_for "$buttons" > "$bundle/glissade.sh"
cp packaging/player-folder.sh "$bundle/player-folder.sh"
chmod 755 "$bundle/glissade.sh"
case "$arch" in
  armel) processor="ARMv5TE or later, such as the ARM926" ;;
  mipsel) processor="MIPS32r2 with a floating-point unit" ;;
  arm64) processor="64-bit ARM, AArch64, such as the Cortex-A53" ;;
esac
sed -e "s/@NAME@/$name/g" -e "s/@ARCH@/$arch/g" -e "s/@KERNEL@/$kernel/g" -e "s/@PROCESSOR@/$processor/g" \
  scripts/CONSOLE.txt.in > "$bundle/CONSOLE.txt"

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
if $ipk; then
  ipk_file="dist/glissade-$version-miyoo.ipk"
  echo "== Writing $ipk_file"
  # MiyooCFW sends the buttons as keys of its own: the package's launcher names the miyoo layout.
  launcher_for miyoo > "$stage/ipk-launcher.sh"
  bash scripts/make-ipk.sh "$bundle" "$stage/ipk-launcher.sh" "$version" "$ipk_file"
  echo "$(du -h "$ipk_file" | cut -f1)  $ipk_file"
fi
if $portmaster; then
  port_file="dist/glissade-$version-portmaster.zip"
  echo "== Writing $port_file"
  # PortMaster's gptokeyb sends the pad as the dingux layout's keys.
  launcher_for dingux > "$stage/port-launcher.sh"
  python3 scripts/make-portmaster.py --bundle "$bundle" --launcher "$stage/port-launcher.sh" \
    --version "$version" --output "$port_file"
  echo "$(du -h "$port_file" | cut -f1)  $port_file"
fi

echo "== Checking the bundle on its own under the emulator"
emulator_arguments=()
for word in "${emulator[@]}"; do emulator_arguments+=("--emulator=$word"); done
python3 tests/e2e/bundle_title.py --bundle "dist/$name.tar.gz" --assets assets "${emulator_arguments[@]}"
if $opk; then
  echo "== Checking the OpenDingux package"
  python3 tests/package/opk_check.py --opk "$opk_file" --icon assets/icons/glissade-32.png
fi
if $ipk; then
  echo "== Checking the MiyooCFW package"
  python3 tests/package/ipk_check.py --ipk "$ipk_file" --version "$version" --icon assets/icons/glissade-32.png
fi
if $portmaster; then
  echo "== Checking the PortMaster port"
  python3 tests/package/portmaster_check.py --port "$port_file" "${emulator_arguments[@]}"
fi

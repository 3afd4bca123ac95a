#!/usr/bin/env bash
#:help
# Makes the bundle for a console, dist/glissade-VERSION-ARCH.tar.gz: the game built for
# ARCH, its packs and font, every shared library it needs (found from the dynamic
# sections, recursively, in the target's sysroot), the C library and the dynamic loader,
# a launcher with the player's folder rules, and CONSOLE.txt. It needs nothing of the
# console's own system but a Linux kernel. Then makes the packages that its options ask
# for, from the bundle, and checks the bundle and each package. The formats, with the
# architecture each is for, its button layout, its maker and its checker, are the lines of
# packaging/formats; the files every bundle and package carries, packaging/bundle-files.
#
#   ./bundle.sh armel          ARM, ARMv5TE and later, soft-float EABI
#   ./bundle.sh mipsel         MIPS32r2 with FPU, little-endian
#   ./bundle.sh arm64          64-bit ARM (AArch64), Cortex-A53 and later
#   ./bundle.sh mipsel --opk   also the OpenDingux package, dist/glissade-VERSION-gcw0.opk
#   ./bundle.sh armel --ipk    also the MiyooCFW package, dist/glissade-VERSION-miyoo.ipk
#   ./bundle.sh arm64 --portmaster
#                              also the PortMaster port, dist/glissade-VERSION-portmaster.zip
#   ./bundle.sh web            the browser's page, dist/glissade-VERSION-web.zip: index.html at
#                              its top and the files it loads, for any static web host; the
#                              same bytes at every build (docs/web.md)
set -euo pipefail
cd "$(dirname "$0")"

table_lines() { grep -v -e '^#' -e '^[[:space:]]*$' "$1"; }  # a table of packaging/, past its comments
# The formats of packaging/formats, one line each: format option arch layout file maker
# checker title (the title is the rest of the line).
read_format() {  # sets option, format_arch, layout, file, maker, checker and title from format $1's line
  read -r _ option format_arch layout file maker checker title \
    < <(table_lines packaging/formats | awk -v format="$1" '$1 == format')
}
# A format for the browser is made alone, from the sources, not from a console's bundle: its
# maker builds it and writes the file (its checker needs a browser: ./test.sh --web runs it).
browser_format=$(table_lines packaging/formats | awk -v option="${1:-}" '$2 == option && $3 == "browser" { print $1 }')
if [ -n "$browser_format" ]; then
  [ $# -eq 1 ] || { echo "bundle.sh: $1 takes no other argument (try --help)" >&2; exit 2; }
  read_format "$browser_format"
  bash "$maker" --zip "dist/$file"
  exit 0
fi
formats=(bundle)  # what this run makes: the folder bundle, and the formats asked for
target=""
for argument in "$@"; do
  case "$argument" in
    armel|mipsel|arm64) [ -z "$target" ] || { echo "bundle.sh: one target at a time (try --help)" >&2; exit 2; }
                  target="$argument" ;;
    -h|--help) sh scripts/print-help.sh bundle.sh; exit 0 ;;
    *) format=$(table_lines packaging/formats | awk -v option="$argument" '$2 == option && option != "-" { print $1 }')
       if [ -z "$format" ]; then
         echo "bundle.sh: unknown argument '$argument' (try --help)" >&2
         exit 2
       fi
       read_format "$format"
       if [ "$format_arch" = browser ]; then
         echo "bundle.sh: $title is made alone, from the sources: ./bundle.sh $option" >&2
         exit 2
       fi
       [[ " ${formats[*]} " == *" $format "* ]] || formats+=("$format") ;;
  esac
done
case "$target" in
  armel) arch=armel; triplet=arm-linux-gnueabi; emulator=(qemu-arm -cpu arm926) ;;
  mipsel) arch=mipsel; triplet=mipsel-linux-gnu; emulator=(qemu-mipsel -cpu 24Kf) ;;
  arm64) arch=arm64; triplet=aarch64-linux-gnu; emulator=(qemu-aarch64 -cpu cortex-a53) ;;
  *) echo "bundle.sh: the argument is the target, armel, mipsel or arm64 (try --help)" >&2; exit 2 ;;
esac
for format in "${formats[@]}"; do
  read_format "$format"
  if [ "$format_arch" != any ] && [ "$format_arch" != "$arch" ]; then
    echo "bundle.sh: $option makes $title, which is for $format_arch consoles only (./bundle.sh $format_arch $option)" >&2
    exit 2
  fi
done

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
mkdir -p "$bundle/lib"

# The program without its debugging information, and the run directory's data.
"$triplet-strip" --strip-debug -o "$bundle/glissade" "$build/glissade"
# The run directory's files of packaging/bundle-files, a line naming PACK once for each
# pack that the pack list names.
packs=$(cat "$build/run/kubrill/packs.list")
while read -r path from; do
  [ "$from" = run ] || continue
  files=("$path")
  if [[ "$path" == *PACK* ]]; then
    files=()
    for pack in $packs; do files+=("${path//PACK/$pack}"); done
  fi
  for file in "${files[@]}"; do
    mkdir -p "$(dirname "$bundle/$file")"
    cp "$build/run/$file" "$bundle/$file"
  done
done < <(table_lines packaging/bundle-files)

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

# The launcher, with the folder bundle's button layout, and the player's folder rules it uses
# when its folder is read-only (the Debian package's launcher uses the same file).
launcher_for() {  # the launcher that starts the game in the button layout $1
  sed -e "s|@LOADER@|$loader|g" -e "s|@BUTTONS@|$1|g" -e "s|@EMULATOR@|${emulator[0]}|g" \
    scripts/bundle-launcher.sh.in
}
read_format bundle
launcher_for "$layout" > "$bundle/glissade.sh"
cp packaging/player-folder.sh "$bundle/player-folder.sh"
chmod 755 "$bundle/glissade.sh"
case "$arch" in
  armel) processor="ARMv5TE or later, such as the ARM926" ;;
  mipsel) processor="MIPS32r2 with a floating-point unit" ;;
  arm64) processor="64-bit ARM, AArch64, such as the Cortex-A53" ;;
esac
# The game's description, the paragraph after packaging/description.txt's summary line.
sed '1,/^$/d' packaging/description.txt > "$stage/description"
sed -e "s/@NAME@/$name/g" -e "s/@ARCH@/$arch/g" -e "s/@KERNEL@/$kernel/g" -e "s/@PROCESSOR@/$processor/g" \
  -e "/^@DESCRIPTION@\$/{r $stage/description" -e 'd' -e '}' scripts/CONSOLE.txt.in > "$bundle/CONSOLE.txt"

echo "== Writing dist/$name.tar.gz"
mkdir -p dist
# The same files give the same bytes: sorted, no owners, no times.
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - "$name" |
  gzip -9n > "dist/$name.tar.gz.partial"
mv "dist/$name.tar.gz.partial" "dist/$name.tar.gz"
echo "$(du -h "dist/$name.tar.gz" | cut -f1)  dist/$name.tar.gz: $(ls "$bundle/lib" | wc -l) libraries"
# Each package the options ask for, by its maker, from the bundle's folder, with the
# launcher in the format's button layout.
for format in "${formats[@]:1}"; do
  read_format "$format"
  output="dist/${file//VERSION/$version}"
  echo "== Writing $title, $output"
  launcher_for "$layout" > "$stage/$format-launcher.sh"
  python3 "$maker" --bundle "$bundle" --launcher "$stage/$format-launcher.sh" --version "$version" \
    --output "$output"
  echo "$(du -h "$output" | cut -f1)  $output"
done

# Then each is checked, the folder bundle first, by its checker.
for format in "${formats[@]}"; do
  read_format "$format"
  file="${file//VERSION/$version}"
  echo "== Checking $title"
  python3 "$checker" --package "dist/${file//ARCH/$arch}" --version "$version" \
    "${emulator[@]/#/--emulator=}"
done

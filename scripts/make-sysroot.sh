#!/usr/bin/env bash
#:help
# Makes the target's sysroot for a console build: the Debian libraries and headers the
# game, its tools and its tests build and run against, for armel or mipsel, unpacked
# with mmdebstrap (nothing is installed or configured: the host's package database
# stays untouched). The packages come from this machine's own Debian apt sources.
#
#   scripts/make-sysroot.sh ARCH [FOLDER]    ARCH is armel or mipsel;
#                                            FOLDER defaults to build-sysroot/ARCH
#
# A finished sysroot is kept and reused while the package list below is unchanged
# (the list is recorded in FOLDER/.glissade-packages); delete the folder to remake it.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sh scripts/print-help.sh scripts/make-sysroot.sh; }
case "${1:-}" in
  armel|mipsel) arch="$1" ;;
  -h|--help) usage; exit 0 ;;
  *) echo "make-sysroot.sh: the first argument is the target, armel or mipsel (try --help)" >&2; exit 2 ;;
esac
folder="${2:-build-sysroot/$arch}"

# What the build needs of the target (its C and C++ libraries, SDL 1.2, SDL_ttf and
# GoogleTest); their dependencies come along, which includes what SDL opens at run time.
packages=(libc6-dev libstdc++-12-dev libsdl1.2-dev libsdl-ttf2.0-dev libgtest-dev)
wanted="$arch ${packages[*]}"
if [ -f "$folder/.glissade-packages" ] && [ "$(cat "$folder/.glissade-packages")" = "$wanted" ]; then
  echo "Sysroot $folder is ready"
  exit 0
fi

# The host's Debian archives (origin Debian) as apt reports them, after updating the package
# lists once when apt knows none; other archives are not Debian's and need not carry armel or mipsel.
source scripts/debian-sources.sh
if [ ${#sources[@]} -eq 0 ]; then
  echo "make-sysroot.sh: apt knows no Debian archive on this machine (run apt-get update first)" >&2
  exit 1
fi

# The machine's own release (Debian 12, bookworm), whose compilers build for the sysroot.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "Making the $arch sysroot in $folder from:"
printf '  %s\n' "${sources[@]}"
rm -rf "$folder" "$folder.partial"
mkdir -p "$(dirname "$folder")"
include=$(IFS=,; echo "${packages[*]}")
# The security archive may carry no armel or mipsel: apt then notes it and goes on without.
mmdebstrap --quiet --variant=extract --architectures="$arch" --include="$include" \
  --hook-dir=/usr/share/mmdebstrap/hooks/merged-usr \
  "$suite" "$folder.partial" "${sources[@]}" >/dev/null
# The emulator looks up every absolute path of a target program in the sysroot first:
# device nodes and a scratch folder of its own would stand in for the host's.
rm -rf "$folder.partial/dev" "$folder.partial/tmp"
# Some development links point at absolute paths (/lib/TRIPLET/libz.so.1); made relative,
# they lead to the sysroot's own file instead of the host's.
find "$folder.partial" -type l -lname '/*' -print0 |
  while IFS= read -r -d '' link; do
    ln -sfnr "$folder.partial$(readlink "$link")" "$link"
  done
mv "$folder.partial" "$folder"
echo "$wanted" > "$folder/.glissade-packages"
echo "Sysroot $folder is ready"

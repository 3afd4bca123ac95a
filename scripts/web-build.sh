#!/usr/bin/env bash
#:help
# Builds the browser's page into build-web/page/: installs what is missing, builds the
# level tool and the glyph tool for this machine (build-host/), then builds the game with
# Debian's Emscripten (build-web/). Used by bundle.sh web (its line in packaging/formats),
# play.sh --web and test.sh --web.
#
#   scripts/web-build.sh              the page's folder only
#   scripts/web-build.sh --zip FILE   and the page as a zip, FILE with VERSION filled in (the
#                                     same bytes at every build of the same tree)
set -euo pipefail
cd "$(dirname "$0")/.."
zip=""
case "${1:-}" in
  -h|--help) sh scripts/print-help.sh scripts/web-build.sh; exit 0 ;;
  --zip) [ $# -eq 2 ] && [ -n "$2" ] || { echo "web-build.sh: --zip needs the file to write (try --help)" >&2; exit 2; }
         zip="$2" ;;
  "") ;;
  *) echo "web-build.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
esac
source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
# Emscripten's tools are Node programs that need Debian's Node modules (acorn): a node
# installed beside Debian's does not look there by itself.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

jobs=$(nproc)
echo "== Building the level tool and the glyph tool for this machine (build-host/)"
cmake -S . -B build-host -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DGLISSADE_BENCHMARKS=OFF \
  "${launcher[@]}" >/dev/null
cmake --build build-host -j"$jobs" --target glissade-levels glissade-glyphs

echo "== Building the page (build-web/)"
# -O2: this Emscripten's -O3 drops an export that the image decoder needs.
emcmake cmake --no-warn-unused-cli -S . -B build-web -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DBUILD_TESTING=OFF -DGLISSADE_BENCHMARKS=OFF "${launcher[@]}" \
  -DGLISSADE_HOST_LEVELS_TOOL="$PWD/build-host/tools/levels/glissade-levels" \
  -DGLISSADE_HOST_GLYPHS_TOOL="$PWD/build-host/tools/glyphs/glissade-glyphs" >/dev/null
cmake --build build-web -j"$jobs"

if [ -n "$zip" ]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
  [ -n "$version" ] || { echo "web-build.sh: no project version in build-web/CMakeCache.txt" >&2; exit 1; }
  zip="${zip//VERSION/$version}"
  mkdir -p "$(dirname "$zip")"
  /usr/bin/python3 scripts/make-web-zip.py build-web/page "$zip"
  echo "$(du -h "$zip" | cut -f1)  $zip"
fi

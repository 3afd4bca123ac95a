#!/bin/bash
#:help
# scripts/ensure-packages.sh for a user who is not root, on a machine without sudo (a fresh
# Debian root): it must name the missing packages, say how to go on, and fail, installing
# nothing. The script runs with a PATH of stand-ins only, so no sudo or apt-get can be found.
# Usage: ensure_packages_test.sh PATH-OF-ENSURE-PACKAGES.SH
set -euo pipefail
case "${1:-}" in
  -h|--help) sh "$(dirname "$0")/../../scripts/print-help.sh" "$0"; exit 0 ;;
esac
script="$1"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho 1000\n' > "$fake/id"                            # not root
printf '#!/bin/sh\nexit 1\n' > "$fake/dpkg-query"                       # nothing is installed
printf '#!/bin/sh\necho ran >> "%s/apt-get.ran"\n' "$fake" > "$fake/apt-get"
ln -s "$(command -v grep)" "$fake/grep"
chmod +x "$fake/id" "$fake/dpkg-query" "$fake/apt-get"

status=0
PATH="$fake" "$BASH" "$script" pkg-one pkg-two > "$fake/out" 2>&1 || status=$?
cat "$fake/out"
fail() { echo "FAILED: $*"; exit 1; }
[ "$status" -ne 0 ] || fail "it exited with status 0"
grep -q 'pkg-one pkg-two' "$fake/out" || fail "it does not name the missing packages"
grep -q "su -c 'apt-get update && apt-get install -y --no-install-recommends pkg-one pkg-two'" "$fake/out" \
  || fail "it does not give the su -c command"
grep -qi 'as root' "$fake/out" || fail "it does not say to run it as root"
! grep -q 'command not found' "$fake/out" || fail "it failed on a missing command"
[ ! -e "$fake/apt-get.ran" ] || fail "it ran apt-get"
echo "ensure-packages.sh without root or sudo: passed"

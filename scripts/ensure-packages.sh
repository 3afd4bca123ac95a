#!/usr/bin/env bash
#:help
# Installs the Debian packages given as arguments, only those that are missing.
# Runs apt-get as root, through sudo otherwise; without sudo it says how to go on and fails.
# Costs nothing when all are present.
#
#   scripts/ensure-packages.sh PACKAGE...
set -euo pipefail
case "${1:-}" in
  -h|--help) sh "$(dirname "$0")/print-help.sh" "$0"; exit 0 ;;
esac

missing=()
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  # A fresh Debian root has no sudo: say how to go on rather than fail on a missing command.
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Installing them needs root, and sudo is not installed. Either run this command as root," >&2
  echo "or install them as root first and run it again:" >&2
  echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
  exit 1
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt at work (a second build installing its own, the system's upgrades) holds the
# package lock for a while: wait for it rather than fail.
wait_for_lock=(-o DPkg::Lock::Timeout=900)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"

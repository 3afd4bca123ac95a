#!/bin/sh
#:help
# Prints a script's help: the comment lines after its marker line "#:help", up to the first
# line that is not a comment, each without its "# ". Every script's --help calls it, so a
# script's help is written once, at its top, and can grow without counting lines.
#
#   scripts/print-help.sh SCRIPT    the help of SCRIPT; fails when SCRIPT has no marker
set -eu
case "${1:-}" in
  -h|--help) set -- "$0" ;;
esac
[ $# -eq 1 ] || { echo "print-help.sh: give the one script whose help to print (try --help)" >&2; exit 2; }
exec awk '
  helping && !/^#/ { exit }
  helping { sub(/^# ?/, ""); print; next }
  /^#:help$/ { helping = 1 }
  END { if (!helping) { print FILENAME ": no #:help line marks its help" > "/dev/stderr"; exit 1 } }' "$1"

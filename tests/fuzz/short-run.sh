#!/usr/bin/env bash
#:help
# The short run of one fuzz target in the test command: a fixed number of runs from the
# committed corpus. New inputs and any crash go to a scratch folder, never into the corpus.
# Usage: short-run.sh TARGET CORPUS SCRATCH RUNS [libFuzzer options...]
set -euo pipefail
case "${1:-}" in
  -h|--help) sh "$(dirname "$0")/../../scripts/print-help.sh" "$0"; exit 0 ;;
esac
target=$1 corpus=$2 scratch=$3 runs=$4
shift 4
rm -rf "$scratch"
mkdir -p "$scratch/new" "$scratch/crashes"
# The first folder takes what the run finds; the committed corpus is only read. -seed makes runs
# repeatable; leaks would be reported by ASan too.
# A small quarantine and no fill of new blocks: the sanitizer's bookkeeping would otherwise cost more
# than the readers themselves.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=5}
exec "$target" -runs="$runs" -seed=1 -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$scratch/crashes/" "$@" "$scratch/new" "$corpus"

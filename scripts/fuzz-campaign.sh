#!/usr/bin/env bash
#:help
# A long fuzzing campaign over every fuzz target (tests/fuzz/). Builds build-fuzz/ with clang's
# libFuzzer if needed, then runs each target from its committed corpus for the given number of
# runs (a plain number) or seconds (a number ending in s). What a target finds goes to a scratch
# corpus, build-fuzz/campaign/corpus/TARGET/, which later campaigns start from too; crashes go to
# build-fuzz/campaign/crashes/TARGET/ and the output, with -print_final_stats, to
# build-fuzz/campaign/TARGET.log. The committed corpus is only read. Ends with a table of
# executions and coverage per target, and exits non-zero when any target crashed.
#
# Usage: scripts/fuzz-campaign.sh [RUNS|SECONDSs] [--parallel P] [TARGET...]
#   scripts/fuzz-campaign.sh 10000000                 # ten million runs of each target, one at a time
#   scripts/fuzz-campaign.sh 600s --parallel 2 push   # ten minutes of the rule target
set -euo pipefail
cd "$(dirname "$0")/.."

amount=1000000 parallel=1 only=()
while (($#)); do
  case $1 in
    --parallel) parallel=${2:?--parallel needs a number}; shift 2 ;;
    -h|--help) sh scripts/print-help.sh scripts/fuzz-campaign.sh; exit 0 ;;
    [0-9]*) amount=$1; shift ;;
    *) only+=("$1"); shift ;;
  esac
done
if [[ $amount =~ ^[0-9]+s$ ]]; then limit="-max_total_time=${amount%s}"
elif [[ $amount =~ ^[0-9]+$ ]]; then limit="-runs=$amount"
else echo "fuzz-campaign: '$amount' is neither a number of runs nor of seconds (like 600s)" >&2; exit 2; fi
[[ $parallel =~ ^[1-9][0-9]*$ ]] || { echo "fuzz-campaign: --parallel needs a whole number from 1" >&2; exit 2; }

source scripts/packages.sh
bash scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLISSADE_FUZZ=ON -DGLISSADE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j2 --target fuzz_targets

out=build-fuzz/campaign
mkdir -p "$out"
list=build-fuzz/tests/fuzz/targets.txt
targets=()
while read -r name _; do
  if ((${#only[@]} == 0)) || [[ " ${only[*]} " == *" $name "* ]]; then targets+=("$name"); fi
done <"$list"
((${#targets[@]})) || { echo "fuzz-campaign: no such target (see $list)" >&2; exit 2; }

run_one() {
  local name=$1 binary corpus options
  read -r _ binary corpus options < <(grep "^$name " "$list")
  mkdir -p "$out/corpus/$name" "$out/crashes/$name"
  echo "fuzz-campaign: $name started ($limit), log in $out/$name.log"
  # shellcheck disable=SC2086  # the options are separate words
  "$binary" $limit -print_final_stats=1 -timeout=30 -artifact_prefix="$out/crashes/$name/" \
    $options "$out/corpus/$name" "$corpus" >"$out/$name.log" 2>&1 || true
  echo "fuzz-campaign: $name finished"
}
# A small quarantine and no fill of new blocks keep the sanitizer's bookkeeping from costing more
# than the code under test (they halve the time of the text targets); use-after-free is still found.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=5}
export -f run_one
export out list limit
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

status=0
printf '\n%-12s %14s %8s %8s %10s %9s %s\n' target executions cov ft exec/s "new units" crashes
for name in "${targets[@]}"; do
  log=$out/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  crashes=$(find "$out/crashes/$name" -type f | wc -l)
  if grep -q -E '^==[0-9]+==ERROR|runtime error|property failed|deadly signal' "$log"; then crashes="$crashes (see $log)"; status=1; fi
  printf '%-12s %14s %8s %8s %10s %9s %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${speed:-?}" "${added:-?}" "$crashes"
done
exit $status

#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs one (readers_fuzz, moj_fuzz,
# sima_fuzz, settings_fuzz, options_fuzz) or all of them for SECONDS each, starting from the seeds in
# fuzz/corpus/<harness>. SECONDS 0 runs each seed once: the regression run of the test command.
# What a run finds new goes to a scratch corpus, not into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}
bash tools/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKO_FUZZ=ON \
  -DZELKO_BUILD_WINDOW=OFF -DZELKO_BUILD_TESTS=OFF >/dev/null
harnesses=(readers_fuzz settings_fuzz options_fuzz moj_fuzz sima_fuzz)
[[ $target != all ]] && harnesses=("$target")
cmake --build build-fuzz -j "$(nproc)" --target "${harnesses[@]}" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p fuzz/findings
for h in "${harnesses[@]}"; do
  seeds="$(pwd)/fuzz/corpus/${h%_fuzz}"
  mkdir -p "$scratch/$h"
  args=(-artifact_prefix="$(pwd)/fuzz/findings/$h-")
  if [[ $seconds == 0 ]]; then
    echo "$h: every seed once"
    args+=(-runs=0 "$seeds")
  else
    echo "$h: fuzzing for $seconds s"
    args+=(-max_total_time="$seconds" -print_final_stats=1 "$scratch/$h" "$seeds")
  fi
  status=0
  build-fuzz/fuzz/$h "${args[@]}" >"$scratch/$h.log" 2>&1 || status=$?
  grep -E "^stat::(number_of_executed_units|new_units_added)|^#[0-9]+[[:space:]]+DONE" \
    "$scratch/$h.log" | sed 's/^/  /' || true
  if ((status != 0)); then
    tail -n 40 "$scratch/$h.log"
    echo "$h: a finding (exit $status); its input is in fuzz/findings/"
    exit 1
  fi
done

#!/bin/sh
# Runs every fuzz target at once for SECONDS each (default 600), each in a
# scratch corpus under build/fuzz/NAME that grows from run to run, seeded from
# fuzz/corpus/NAME. Prints each target's executions per second and corpus
# size; with a tally file, appends "fuzz PASSED FAILED", counted in targets.
. "$(dirname "$0")/common.sh"
seconds=${1:-600}
tally=${2:-}
area=fuzz
bin=build/asan/bin
mkdir -p build/fuzz

if ! build asan >build/fuzz/build.log 2>&1; then
  echo "fuzz: build failed"
  log_tail build/fuzz/build.log
  failed=1
  finish "$tally"
  exit 1
fi

# Room for the longest input each target decodes in full.
max_len() {
  case $1 in
    user5) echo 4200 ;;
    user6) echo 2300 ;;
    zelstring) echo 100 ;;
    *) echo 4096 ;;
  esac
}

targets=$(ls fuzz/corpus)
for t in $targets; do
  dir=build/fuzz/$t
  mkdir -p "$dir/corpus" "$dir/artifacts"
  dict=""
  [ -f "fuzz/$t.dict" ] && dict="-dict=fuzz/$t.dict"
  echo "fuzz: $t for $seconds s"
  # shellcheck disable=SC2086
  "$bin/fuzz_$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=30 $dict \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "fuzz/corpus/$t" >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
done

for t in $targets; do
  dir=build/fuzz/$t
  if wait "$(cat "$dir/pid")"; then
    passed=$((passed + 1))
    verdict=clean
  else
    failed=$((failed + 1))
    verdict=FAILED
    tail -n 40 "$dir/log"
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  corp=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$dir/log" | tail -n 1 | cut -d' ' -f2)
  echo "fuzz: $t $verdict: $execs runs, $rate exec/s, corpus $corp (units/bytes), $(ls "$dir/corpus" | wc -l) files in $dir/corpus"
done
finish "$tally"

#!/bin/sh
# Configures, builds and tests one preset, and fails if anything did. The
# build's and ctest's output go to build/PRESET.log; the screen gets one line,
# "PRESET: N passed, M failed in T", and for a failure the failing tests with
# what each printed, then the log's tail. With a tally file, appends "NAME
# PASSED FAILED" to it, so that make test can print its summary at the end.
#   run-suite.sh PRESET [TALLY]
. "$(dirname "$0")/common.sh"
preset=$1
tally=${2:-}
area=$preset
log=build/$preset.log
started=$(date +%s)
printf '%s: ' "$preset"  # before the wait, so that a slow suite shows where it is
if build "$preset" >"$log" 2>&1; then
  ctest --preset "$preset" -j "$jobs" >>"$log" 2>&1
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
  if [ -z "$line" ]; then failed=1; total=1; fi
  passed=$((total - failed))
  echo "$passed passed, $failed failed in $(elapsed "$started")"
  [ "$failed" -eq 0 ] || {
    failing_tests "$log"
    log_tail "$log"
  }
else
  echo "build failed in $(elapsed "$started")"
  log_tail "$log"
  failed=1
fi
finish "$tally"

#!/bin/sh
# Configures, builds and tests one preset, and fails if anything did. With a
# tally file, appends "NAME PASSED FAILED" to it, so that make test can print
# one summary line at the end.
#   run-suite.sh PRESET [TALLY]
. "$(dirname "$0")/common.sh"
preset=$1
tally=${2:-}
area=$preset
log=build/$preset-ctest.log
if build "$preset"; then
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
  if [ -z "$line" ]; then failed=1; total=1; fi
else
  echo "$preset: build failed"
  failed=1
  total=1
fi
passed=$((total - failed))
finish "$tally"

#!/bin/sh
# Configures, builds and tests one preset, and fails if anything did. The
# build's and ctest's output go to build/PRESET.log, ctest's JUnit report,
# which the counts come from, to build/PRESET-junit.xml; the screen gets one
# line, "PRESET: N passed, M failed in T", and for a failure the failing
# tests with what each printed, then the log's tail. With a tally file,
# appends "NAME PASSED FAILED" to it, so that make test can print its
# summary at the end.
#   run-suite.sh PRESET [TALLY]
. "$(dirname "$0")/common.sh"
preset=$1
tally=${2:-}
log=build/$preset.log
# ctest takes a relative report's path from the build folder.
report=$(pwd)/build/$preset-junit.xml
started=$(date +%s)
printf '%s: ' "$preset"  # before the wait, so that a slow suite shows where it is
if build "$preset" >"$log" 2>&1; then
  rm -f "$report"
  ctest --preset "$preset" -j "$jobs" --output-junit "$report" >>"$log" 2>&1
  ctest_status=$?
  read -r passed failed <<EOF
$(/usr/bin/python3 scripts/ctest_counts.py "$report" "$ctest_status")
EOF
  echo "$passed passed, $failed failed in $(elapsed "$started")"
  [ "$failed" -eq 0 ] || {
    failing_tests "$log"
    log_tail "$log"
  }
else
  echo "build failed in $(elapsed "$started")"
  log_tail "$log"
  passed=0
  failed=1
fi
[ -z "$tally" ] || echo "$preset $passed $failed" >>"$tally"
[ "$failed" = 0 ]

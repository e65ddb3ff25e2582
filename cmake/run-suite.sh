#!/bin/sh
# Configures, builds and tests one preset; appends "NAME PASSED FAILED" to the
# tally file so that make can print one summary line at the end.
preset=$1
tally=$2
jobs=${JOBS:-$(nproc)}
log=build/$preset-ctest.log
mkdir -p build
if cmake --preset "$preset" -DZEL_VERSION_SUFFIX= >/dev/null && cmake --build --preset "$preset" -j "$jobs"; then
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
  if [ -z "$line" ]; then failed=1; total=1; fi
  echo "$preset $((total - failed)) $failed" >>"$tally"
else
  echo "$preset: build failed"
  echo "$preset 0 1" >>"$tally"
fi

#!/bin/sh
# Every fuzz target at once for SECONDS each (default 600), their corpora
# growing under build/fuzz/ (scripts/areas/test_fuzz.py). With a tally file,
# appends "fuzz PASSED FAILED", counted in targets.
#   fuzz.sh [SECONDS [TALLY]]
cd "$(dirname "$0")/.." && FUZZ_TIME=${1:-600} MAKE_TEST_AREA=fuzz MAKE_TEST_TALLY=${2:-} exec /usr/bin/python3 -m pytest scripts/areas/test_fuzz.py

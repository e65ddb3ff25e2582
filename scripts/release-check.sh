#!/bin/sh
# The release check: one pytest session (pytest.ini) of the checks' cases,
# then the release made from a clone and from its source archive, each of
# its promises a test (scripts/releasecheck/release/). With a tally file,
# appends pytest's counts to it as "release PASSED FAILED".
#   release-check.sh [TALLY]
cd "$(dirname "$0")/.." && mkdir -p build && MAKE_TEST_TALLY=${1:-} exec /usr/bin/python3 -m pytest --basetemp=build/pytest

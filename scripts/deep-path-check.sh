#!/bin/sh
# The shell's tests built and run in a copy of the tree at a folder over 200
# characters deep (scripts/areas/test_deep_path.py). With a tally file,
# appends "deep-path PASSED FAILED", counted in builds.
#   deep-path-check.sh [TALLY]
cd "$(dirname "$0")/.." && MAKE_TEST_AREA=deep-path MAKE_TEST_TALLY=${1:-} exec /usr/bin/python3 -m pytest scripts/areas/test_deep_path.py

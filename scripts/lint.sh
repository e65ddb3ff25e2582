#!/bin/sh
# clang-tidy, cppcheck and clang-format over our sources
# (scripts/areas/test_lint.py). With a tally file, appends "lint PASSED
# FAILED", counted in tools.
#   lint.sh [TALLY]
cd "$(dirname "$0")/.." && MAKE_TEST_AREA=lint MAKE_TEST_TALLY=${1:-} exec /usr/bin/python3 -m pytest scripts/areas/test_lint.py

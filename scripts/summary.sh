#!/bin/sh
# make test's summary (scripts/summary.py).
#   summary.sh TALLY [STARTED [AREA...]]
exec /usr/bin/python3 "$(dirname "$0")/summary.py" "$@"

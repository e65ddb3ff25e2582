#!/bin/sh
# Prints the summary of a make test run, one line for each area and the
# total, with the time since STARTED (seconds since the epoch) if given, and
# fails if anything did.
#   summary.sh TALLY [STARTED]
. "$(dirname "$0")/common.sh"
took=
[ -z "${2:-}" ] || took=" in $(elapsed "$2")"
awk -v took="$took" '{ line = line sep $1 " " $2 " passed, " $3 " failed"; sep = "; "; p += $2; f += $3 }
     END { print "summary: " line; print "total: " p " passed, " f " failed" took; exit (f > 0 || NR == 0) }' "$1"

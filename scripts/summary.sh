#!/bin/sh
# Prints the summary of a make test run, one line for each area and the
# total, with the time since STARTED (seconds since the epoch) if given, and
# fails if anything did. Each AREA named must have its line: one that ended
# before it counted (a script that could not start, say) counts as failed.
#   summary.sh TALLY [STARTED [AREA...]]
. "$(dirname "$0")/common.sh"
tally=$1
shift
took=
[ -z "${1:-}" ] || took=" in $(elapsed "$1")"
[ $# -eq 0 ] || shift
awk -v took="$took" -v expected="$*" '
  { line = line sep $1 " " $2 " passed, " $3 " failed"; sep = "; "; p += $2; f += $3; seen[$1] = 1 }
  END {
    n = split(expected, areas, " ")
    for (i = 1; i <= n; i++) if (!(areas[i] in seen)) {
      print "summary: " areas[i] " gave no count: it ended before it could say"
      line = line sep areas[i] " 0 passed, 1 failed"; sep = "; "; f++
    }
    print "summary: " line; print "total: " p " passed, " f " failed" took; exit (f > 0 || NR == 0)
  }' "$tally"

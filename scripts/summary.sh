#!/bin/sh
# Prints the one summary line of a make test run and fails if anything did.
tally=$1
awk '{ line = line sep $1 " " $2 " passed, " $3 " failed"; sep = "; "; p += $2; f += $3 }
     END { print "summary: " line; print "total: " p " passed, " f " failed"; exit (f > 0 || NR == 0) }' "$tally"

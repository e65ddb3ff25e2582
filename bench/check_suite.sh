#!/bin/sh
# Times zelhost --check itself: a generated suite of 200 scripts of the
# examples' size (arrays, User6 then User5, expect, texts beyond ASCII), checked one at a time
# and with -j, beside the same scripts run as one zelhost call each, as
# cram runs them (cram's own figure when python3-cram is installed, else a
# shell loop of one call per script). The suite, with --check's time limit
# on as it is by default, must take at most a twentieth of the
# one-call-per-script time.
#
#   bench/check_suite.sh BIN_DIR [WORK_DIR]
set -e
bin=$(cd "$1" && pwd)
work=${2:-build/bench-check}
scripts=200
rm -rf "$work"
mkdir -p "$work/suite" "$work/cram"
work=$(cd "$work" && pwd)

# Script N: a record of texts stored and read back at a start moved on by N,
# each call's result expected, the array shown.
i=1
while [ $i -le $scripts ]; do
  name=$(printf 's%03d' $i)
  awk -v n=$i 'BEGIN {
    printf "# generated check-suite script %d\n", n
    print "array REC[200]"
    print "array OUT[40]"
    for (k = 0; k < 8; k++) {
      at = n % 50 + 12 * k
      printf "text T%d = \"Kunde %d-%d Crème brûlée\"\n", k, n, k
      printf "int USED%d = User6(\"T%d\", \"REC[%d]\")\n", k, k, at
      printf "expect USED%d != 0\n", k
      printf "expect User5(\"REC[%d]\", USED%d) == T%d\n", at, k, k
    }
    print "int N = User6(\"T3\", \"OUT\")"
    print "expect N != 0"
    print "show OUT[0..5]"
    print "vars"
  }' >"$work/suite/$name.zel"
  printf '  $ "%s" "%s" >/dev/null\n' "$bin/zelhost" "$work/suite/$name.zel" >"$work/cram/$name.t"
  i=$((i + 1))
done
"$bin/zelhost" --update -j 4 "$work/suite" >/dev/null

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
echo "== zelhost --check of $scripts scripts: one at a time (A) against one zelhost call per script (B)"
if command -v cram3 >/dev/null 2>&1; then
  per_script="cram3 -q $work/cram"
else
  per_script="sh -c 'for s in $work/suite/*.zel; do $bin/zelhost \$s >/dev/null; done'"
fi
echo "   B: $per_script"
farm-bench -n 5 --timeout 600 --vs "$per_script" -- "$bin/zelhost" --check -j 1 "$work/suite"
echo "== the same with -j $jobs (A) against one at a time (B)"
farm-bench -n 5 --timeout 600 --vs "$bin/zelhost --check -j 1 $work/suite" -- \
  "$bin/zelhost" --check -j $jobs "$work/suite"

#!/bin/sh
# The diff of --check (zel_diff) timed beside diff -u on the same two
# 100,000-line outputs that differ in 3 lines, each run as a whole process,
# the two in turn; the median wall time of each, and their ratio against its
# goal: the diff costs about what reading the two outputs costs.
# Usage: bench/diff.sh [folder holding zel_diff]
set -eu
bin=${1:-build/native/bin}
runs=15
goal=3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Lines as zelhost prints them; the second output changes three.
awk 'BEGIN { for (i = 1; i <= 100000; ++i) printf "> text T%d = \"line %d\"\n", i, i }' \
  >"$out/expected.out"
awk 'NR == 10 || NR == 50000 || NR == 99990 { $0 = $0 " changed" } { print }' \
  "$out/expected.out" >"$out/actual.out"

# seconds COMMAND...: the wall time of one run, its output thrown away.
seconds() {
  start=$(date +%s%N)
  "$@" >/dev/null || [ $? -eq 1 ]
  echo "$start $(date +%s%N)" | awk '{ printf "%.6f\n", ($2 - $1) / 1e9 }'
}

median() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

"$bin/zel_diff" "$out/expected.out" "$out/actual.out" >"$out/ours.diff" || [ $? -eq 1 ]
hunks=$(grep -c '^@@' "$out/ours.diff")
[ "$hunks" -eq 3 ] || { echo "diff: $hunks hunks, not 3"; exit 1; }
for _ in $(seq "$runs"); do
  seconds "$bin/zel_diff" "$out/expected.out" "$out/actual.out" >>"$out/ours"
  seconds diff -u "$out/expected.out" "$out/actual.out" >>"$out/theirs"
done
ours=$(median "$out/ours")
theirs=$(median "$out/theirs")
ratio=$(echo "$ours $theirs" | awk '{ printf "%.2f", $1 / $2 }')
echo "diff of 100,000 lines, 3 changed: zel_diff ${ours} s, diff -u ${theirs} s" \
  "(median of $runs), ratio $ratio (goal: at most $goal)"
echo "$ratio $goal" | awk '{ exit !($1 <= $2) }'

#!/bin/sh
# The plug-in's own instructions per element moved, counted with callgrind:
# the inclusive instructions of one User5 call over 1025 elements and one
# User6 call of 1024 units (512 elements), less those of the host operations
# they make (see own_instructions.awk for the attribution).
# Usage: bench/instructions.sh [folder holding zel_instructions]
set -e
here=$(dirname "$0")
bin=${1:-build/native/bin}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for run in "User5 1025 24" "User6 512 34"; do
  set -- $run
  if ! LD_BIND_NOW=1 valgrind -q --tool=callgrind --skip-plt=no --toggle-collect="$1" \
    --callgrind-out-file="$out/$1.out" "$bin/zel_instructions" "$1"; then
    echo "$1: the driver's call did not move the elements it should"
    exit 1
  fi
  if ! line=$(awk -v label="$1" -v elements="$2" -f "$here/own_instructions.awk" "$out/$1.out"); then
    echo "$line"
    exit 1
  fi
  figure=$(echo "$line" | sed -E 's/^[^:]*: ([0-9.]+) .*/\1/')
  if awk -v f="$figure" -v goal="$3" 'BEGIN { exit !(f <= goal) }'; then
    echo "$line; goal $3: met"
  else
    echo "$line; goal $3: NOT met"
    status=1
  fi
done
exit $status

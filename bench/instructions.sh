#!/bin/sh
# The plug-in's own instructions per element moved, counted with callgrind on
# both builds: x86-64 (libzeltext.so, driven by zel_instructions) and i686, the
# code that ships (the plug-in linked into zel_instructions_i686, compiled as
# MinGW compiles zeltext.dll). Each figure is the inclusive instructions of one
# User5 call over 1025 elements or one User6 call of 1024 units (512
# elements), less those of the host operations it makes (see
# own_instructions.awk for the attribution), against its goal. floor.md shows
# where the goals come from.
# Usage: bench/instructions.sh [folder holding both drivers]
set -e
here=$(dirname "$0")
bin=${1:-build/native/bin}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
# driver, object holding the plug-in's code, architecture, function, elements, goal
for run in "zel_instructions libzeltext.so x86-64 User5 1025 16.5" \
  "zel_instructions libzeltext.so x86-64 User6 512 23.5" \
  "zel_instructions_i686 zel_instructions_i686 i686 User5 1025 17" \
  "zel_instructions_i686 zel_instructions_i686 i686 User6 512 24.5"; do
  set -- $run
  profile="$out/$4-$3.out"
  if ! LD_BIND_NOW=1 valgrind -q --tool=callgrind --skip-plt=no --toggle-collect="$4" \
    --callgrind-out-file="$profile" "$bin/$1" "$4"; then
    echo "$4 ($3): the driver's call did not move the elements it should"
    exit 1
  fi
  if ! line=$(awk -v label="$4" -v elements="$5" -v arch="$3" -v plugin="$2" \
    -f "$here/own_instructions.awk" "$profile"); then
    echo "$line ($3)"
    exit 1
  fi
  figure=$(echo "$line" | sed -E 's/^[^:]*: ([0-9.]+) .*/\1/')
  if awk -v f="$figure" -v goal="$6" 'BEGIN { exit !(f <= goal) }'; then
    echo "$line; goal $6: met"
  else
    echo "$line; goal $6: NOT met"
    status=1
  fi
done
exit $status

#!/bin/sh
# zelhost --check killed (SIGTERM, as a CI job's timeout ends it) while a
# script waits in a read of a FIFO that no one writes: its worker must end
# too, not wait there for ever, and of its --junit report there must be
# nothing, neither an empty file nor the report an earlier run left.
#   check_killed.sh ZELHOST WORKDIR
set -u
zelhost=$1
work=$2
rm -rf "$work"
mkdir -p "$work" && cd "$work" || exit 1
mkfifo never && printf 'read never\n' >waits.zel || exit 1
printf '<testsuite tests="0"/>\n' >report.xml || exit 1

# The state of process $1 from /proc (Z for a zombie), or nothing once gone.
state() { sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null; }
# A child of process $1, if it has one.
child() {
  for status in /proc/[0-9]*/status; do
    if grep -qx "PPid:[[:space:]]*$1" "$status" 2>/dev/null; then
      basename "$(dirname "$status")"
      return
    fi
  done
}

"$zelhost" --check --junit report.xml waits.zel >out 2>err &
parent=$!
worker=
for _ in $(seq 600); do
  worker=$(child "$parent")
  [ -n "$worker" ] && break
  sleep 0.1
done
[ -n "$worker" ] || { echo "FAIL: zelhost started no worker"; kill "$parent"; exit 1; }
kill -TERM "$parent"
wait "$parent"
for _ in $(seq 600); do
  case $(state "$worker") in '' | Z) break ;; esac
  sleep 0.1
done
case $(state "$worker") in
  '' | Z) echo "the worker ended with its parent" ;;
  *) echo "FAIL: worker $worker outlived its parent"; kill "$worker"; exit 1 ;;
esac
for report in report.xml report.xml.partial; do
  [ -e "$report" ] && { echo "FAIL: the killed run left $report"; exit 1; }
done
echo "no report is left"
cd .. && rm -rf "$work"

#!/bin/sh
# A --check worker whose parent ended before the worker could ask to end
# with it: it finds another parent than the one that started it, and ends at
# once, not left waiting for scripts that no one will send. Its parent's
# end is made here by naming a parent that is not its own.
#   check_orphaned.sh ZELHOST WORKDIR
set -u
zelhost=$1
work=$2
rm -rf "$work"
mkdir -p "$work" && cd "$work" || exit 1
mkfifo requests || exit 1
# Held open for writing, so that the worker's read waits rather than ends.
exec 3<>requests

ZELHOST_CHECK_PARENT=1 "$zelhost" --check-worker <requests >/dev/null 2>err &
worker=$!
state() { sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null; }
for _ in $(seq 600); do
  case $(state "$worker") in '' | Z) break ;; esac
  sleep 0.1
done
case $(state "$worker") in
  '' | Z) ;;
  *) echo "FAIL: the worker waits though its parent is gone"; kill "$worker"; exit 1 ;;
esac
wait "$worker"
status=$?
[ "$status" -eq 137 ] || { echo "FAIL: the worker ended with status $status, not 137 (SIGKILL)"; cat err; exit 1; }
echo "the orphaned worker ended at once"
exec 3>&-
cd .. && rm -rf "$work"

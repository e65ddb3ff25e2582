#!/bin/sh
# Runs a Win32 program under Wine, in a prefix of the build's own that is made
# once. CTest starts many programs at the same time, so the first one makes
# it under a lock and the rest wait until it is marked ready.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.ready" ]; then
  mkdir -p "$prefix"
  flock "$prefix/.lock" sh -c '
    [ -f "$WINEPREFIX/.ready" ] && exit 0
    wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.ready"'
fi
exec wine "$@"

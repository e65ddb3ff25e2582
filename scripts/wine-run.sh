#!/bin/sh
# Runs a Win32 program under Wine, in a prefix of the build's own that is made
# once. CTest starts many programs at the same time, so the first one makes
# it under a lock and the rest wait until it is marked ready. Wine wants the
# prefix as an absolute path; it may be given relative to the current folder.
case $1 in
/*) prefix=$1 ;;
*) prefix=$(pwd)/$1 ;;
esac
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.ready" ]; then
  mkdir -p "$prefix"
  flock "$prefix/.lock" sh -c '
    [ -f "$WINEPREFIX/.ready" ] && exit 0
    wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.ready"'
fi
# Now and then Wine itself dies of SIGSEGV while a process starts, on a busy
# machine. That is Wine's crash, not the program's: a fault in the program is
# an unhandled exception, which Wine reports and exits with, never a signal.
# So such a death, and only it, is tried again.
#
# Ctrl-C at the program's prompt reaches this shell too; the program decides
# what it means, and its status is the one to exit with, so the shell only
# notes the signal and goes on waiting.
trap : INT
tries=0
while :; do
  wine "$@"
  status=$?
  [ "$status" -eq 139 ] && [ "$tries" -lt 2 ] || exit "$status"
  tries=$((tries + 1))
  echo "wine-run: Wine died of SIGSEGV; running again" >&2
done

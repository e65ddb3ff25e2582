#!/bin/sh
# zelhost.exe loads the plug-in from its own folder alone: with none there,
# it must say so and fail, and never load a zeltext.dll planted in the
# current folder, which Windows' search for a bare name would take.
#   planted_plugin.sh WINE_RUN PREFIX BIN_DIR WORKDIR
set -u
wine_run=$1
prefix=$2
bin=$3
work=$4
rm -rf "$work"
mkdir -p "$work/program" "$work/current" || exit 1
cp "$bin/zelhost.exe" "$bin/QUORVEX.dll" "$work/program/" && cp "$bin/zeltext.dll" "$work/current/" || exit 1
cd "$work/current" || exit 1
"$wine_run" "$prefix" ../program/zelhost.exe -e 'text T = "planted"' >out 2>err
status=$?
want="zelhost: cannot load plug-in zeltext.dll beside zelhost.exe:"
failed=0
[ "$status" -eq 2 ] || { echo "FAIL: exit status $status, want 2"; failed=1; }
[ ! -s out ] || { echo "FAIL: the planted plug-in ran:"; cat out; failed=1; }
grep -qF "$want" err || { echo "FAIL: standard error:"; cat err; echo "want: $want..."; failed=1; }
cd / && rm -rf "$work"
[ "$failed" -eq 0 ] && echo "zelhost.exe refused the plug-in planted in the current folder"

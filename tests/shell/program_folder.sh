#!/bin/sh
# zelhost in a folder whose path the kernel does not give back (one over a
# page long, which /proc/self/exe refuses) cannot find the plug-in beside
# it: it must say so and fail, and never load a libzeltext.so planted in
# the current folder in its place.
#   program_folder.sh ZELHOST PLUGIN WORKDIR
set -u
zelhost=$1
plugin=$2
work=$3
rm -rf "$work"
mkdir -p "$work" && cd "$work" || exit 1
# 21 folders of 200 letters: a path over 4096 bytes, made step by step, as
# no system call takes it whole.
name=$(printf '%0200d' 0 | tr 0 d)
for _ in $(seq 21); do
  mkdir "$name" && cd -P "$name" || exit 1
done
mkdir bin && cp "$zelhost" bin/zelhost && cp "$plugin" libzeltext.so || exit 1
# The run path $ORIGIN is lost with the folder; the runtime comes from the build.
LD_LIBRARY_PATH=$(dirname "$zelhost") ./bin/zelhost -e 'text T = "planted"' >out 2>err
status=$?
want="zelhost: cannot load plug-in libzeltext.so: the folder of the program cannot be read from /proc/self/exe; name the plug-in with --plugin"
failed=0
[ "$status" -eq 2 ] || { echo "FAIL: exit status $status, want 2"; failed=1; }
[ ! -s out ] || { echo "FAIL: the planted plug-in ran:"; cat out; failed=1; }
# A sanitizer may say first that it could not read the name either.
grep -qxF "$want" err || { echo "FAIL: standard error:"; cat err; echo "want: $want"; failed=1; }
cd "$work/.." && rm -rf "$work"
[ "$failed" -eq 0 ] && echo "zelhost refused to guess its folder"

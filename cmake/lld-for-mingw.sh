#!/bin/sh
# Runs the link CMake gives the MinGW g++ through clang's driver and lld
# instead: GNU ld writes a PDB with a random GUID, the link time and the
# build folder in it, lld one that is the same from any folder. The start
# files are g++'s own, so the module starts and registers its unwind tables
# as it did under GNU ld; the libraries are those clang names for MinGW,
# and winpthreads, as g++-posix links it.
#   lld-for-mingw.sh CLANG++ G++ ARG...
set -e
clang=$1
gxx=$2
shift 2
start_file() {
  realpath "$("$gxx" -print-file-name="$1")"
}
exec "$clang" --target=i686-w64-mingw32 -fuse-ld=lld -nostartfiles \
  "-L$(dirname "$(start_file libstdc++.a)")" \
  "$(start_file dllcrt2.o)" "$(start_file crtbegin.o)" "$@" -lpthread "$(start_file crtend.o)"

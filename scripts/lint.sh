#!/bin/sh
# clang-tidy and cppcheck over every source of ours that the sanitized build
# compiles (its compile_commands.json), clang-tidy again over every one the
# Win32 build compiles (so that code for Windows alone keeps the rules too),
# and clang-format over every C++ file in the repository. Third-party code and
# build/ are never looked at. With a tally file, appends "lint PASSED FAILED",
# counted in tools.
. "$(dirname "$0")/common.sh"
tally=${1:-}
area=lint
logs=build/lint
asan=build/asan
win32=build/win32
root=$(pwd)
cmake --preset asan >/dev/null || exit 1
cmake --preset win32 >/dev/null || exit 1

# ours DATABASE: the C++ translation units of ours in it, under the source
# tree, not under build/.
ours() {
  sed -n 's/^ *"file": "\(.*\.cpp\)",\{0,1\}$/\1/p' "$1/compile_commands.json" |
    grep "^$root/" | grep -v "^$root/build/" | sort -u
}
sources=$(ours "$asan")
win32_sources=$(ours "$win32")
formatted=$(git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' 2>/dev/null ||
  find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' \) -print)

# each LIST XARGS...: xargs over LIST's lines, each line one argument however
# many blanks it holds, as a checkout's path may.
each() {
  list=$1
  shift
  printf '%s\n' "$list" | tr '\n' '\0' | xargs -0 "$@"
}

# xargs fails when any clang-tidy does; WarningsAsErrors makes a finding fail.
tidy() {
  each "$sources" -P "$jobs" -n 1 clang-tidy -p "$asan" --quiet
}

# useStlAlgorithm is left out: it asks for std::accumulate and the like in
# place of a plain loop, against the house style (small, plain, obvious).
# clang for the MinGW target, with the cross compiler's own C++ headers (clang
# finds MinGW's C headers itself, but not a libstdc++ in a folder named
# 12-posix), over a copy of the Win32 database without the one option of
# GCC's that clang does not know.
tidy_win32() {
  db=$logs/win32
  mkdir -p "$db"
  sed 's/ -fno-keep-inline-dllexport//' "$win32/compile_commands.json" >"$db/compile_commands.json"
  cxx=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$win32/compile_commands.json" | head -n 1)
  headers=$(echo | "$cxx" -x c++ -E -v - 2>&1 | sed -n '/^#include <...>/,/^End of search/p' |
    sed -n 's/^ \(.*\/c++.*\)$/--extra-arg=-isystem\1/p')
  each "$win32_sources" -P "$jobs" -n 1 clang-tidy -p "$db" --quiet \
    --extra-arg-before=--target=i686-w64-mingw32 $headers
}

cppcheck_ours() {
  cppcheck --project="$asan/compile_commands.json" -i"$root/build" -j "$jobs" --quiet \
    --library=googletest --enable=warning,style,performance,portability --inline-suppr \
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm --error-exitcode=1 --std=c++20
}

check "clang-tidy clean" tidy
check "clang-tidy clean on the Win32 build" tidy_win32
check "cppcheck clean" cppcheck_ours
check "clang-format clean" clang-format --dry-run -Werror $formatted
finish "$tally"

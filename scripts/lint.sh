#!/bin/sh
# clang-tidy and cppcheck over every source of ours that the sanitized build
# compiles (its compile_commands.json), and clang-format over every C++ file in
# the repository. Third-party code and build/ are never looked at. With a tally
# file, appends "lint PASSED FAILED", counted in tools.
. "$(dirname "$0")/common.sh"
tally=${1:-}
area=lint
logs=build/lint
asan=build/asan
root=$(pwd)
cmake --preset asan >/dev/null || exit 1

# Translation units of ours: under the source tree, not under build/.
sources=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$asan/compile_commands.json" |
  grep "^$root/" | grep -v "^$root/build/" | sort -u)
formatted=$(git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' 2>/dev/null ||
  find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' \) -print)

# xargs fails when any clang-tidy does; WarningsAsErrors makes a finding fail.
tidy() {
  echo "$sources" | xargs -P "$jobs" -n 1 clang-tidy -p "$asan" --quiet
}

# useStlAlgorithm is left out: it asks for std::accumulate and the like in
# place of a plain loop, against the house style (small, plain, obvious).
cppcheck_ours() {
  cppcheck --project="$asan/compile_commands.json" -i"$root/build" -j "$jobs" --quiet \
    --library=googletest --enable=warning,style,performance,portability --inline-suppr \
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm --error-exitcode=1 --std=c++20
}

check "clang-tidy clean" tidy
check "cppcheck clean" cppcheck_ours
check "clang-format clean" clang-format --dry-run -Werror $formatted
finish "$tally"

#!/bin/sh
# clang-tidy and cppcheck over every source of ours that the sanitized build
# compiles (its compile_commands.json), and clang-format over every C++ file in
# the repository. Third-party code and build/ are never looked at. With a tally
# file, appends "lint PASSED FAILED", counted in tools.
tally=${1:-}
jobs=${JOBS:-$(nproc)}
build=build/asan
root=$(pwd)
mkdir -p build
cmake --preset asan >/dev/null || exit 1

# Translation units of ours: under the source tree, not under build/.
sources=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  grep "^$root/" | grep -v "^$root/build/" | sort -u)
formatted=$(git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' 2>/dev/null ||
  find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' \) -print)

passed=0
failed=0
check() {
  name=$1
  shift
  if "$@" >"build/lint-$name.log" 2>&1; then
    passed=$((passed + 1))
    echo "lint: $name clean"
  else
    failed=$((failed + 1))
    echo "lint: $name has findings:"
    cat "build/lint-$name.log"
  fi
}

# xargs fails when any clang-tidy does; WarningsAsErrors makes a finding fail.
tidy() {
  echo "$sources" | xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet
}

# useStlAlgorithm is left out: it asks for std::accumulate and the like in
# place of a plain loop, against the house style (small, plain, obvious).
cppcheck_ours() {
  cppcheck --project="$build/compile_commands.json" -i"$root/build" -j "$jobs" --quiet \
    --library=googletest --enable=warning,style,performance,portability --inline-suppr \
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm --error-exitcode=1 --std=c++20
}

check clang-tidy tidy
check cppcheck cppcheck_ours
check clang-format clang-format --dry-run -Werror $formatted
[ -z "$tally" ] || echo "lint $passed $failed" >>"$tally"
[ "$failed" -eq 0 ]

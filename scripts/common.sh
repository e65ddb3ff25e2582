# What the scripts make runs have in common; each sources it first:
#   . "$(dirname "$0")/common.sh"
# They run in the tree's top folder, wherever they are started from, and
# build what they need through the presets.
cd "$(dirname "$0")/.." || exit 1
mkdir -p build
jobs=${JOBS:-$(nproc)}

# build PRESET [TARGET...]: configures PRESET and builds TARGETs, or all of
# it. The version carries $version_suffix (release.sh's +dirty), else none,
# so that a build left behind by make release DIRTY=1 is made plain again.
build() {
  build_preset=$1
  shift
  [ $# -eq 0 ] || set -- --target "$@"
  cmake --preset "$build_preset" "-DZEL_VERSION_SUFFIX=${version_suffix:-}" >/dev/null &&
    cmake --build --preset "$build_preset" -j "$jobs" "$@"
}

# The version the native build carries, suffix included.
built_version() {
  sed -n 's/^#define ZEL_VERSION "\(.*\)"$/\1/p' build/native/generated/zel_version.h
}

# check NAME COMMAND...: runs COMMAND with its output in $logs/NAME.log and
# prints "$area: NAME", with FAILED and the log when it fails or counts a
# fault (release-checks.sh); counted in passed and failed.
passed=0
failed=0
faults=0
check() {
  check_name=$1
  shift
  mkdir -p "$logs"
  faults=0
  if "$@" >"$logs/$check_name.log" 2>&1 && [ "$faults" -eq 0 ]; then
    passed=$((passed + 1))
    echo "$area: $check_name"
  else
    failed=$((failed + 1))
    echo "$area: $check_name FAILED"
    cat "$logs/$check_name.log"
  fi
}

# finish [TALLY]: appends "$area PASSED FAILED" to TALLY, if given, for make
# test's summary line; fails if anything did.
finish() {
  [ -z "${1:-}" ] || echo "$area $passed $failed" >>"$1"
  [ "$failed" -eq 0 ]
}

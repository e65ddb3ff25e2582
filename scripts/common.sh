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

# elapsed STARTED: the time since STARTED (seconds since the epoch), as
# "1m 05s".
elapsed() {
  seconds=$(($(date +%s) - $1))
  printf '%dm %02ds' $((seconds / 60)) $((seconds % 60))
}

# failing_tests LOG: each test that ctest's LOG reports failed, with what it
# printed (ctest's outputOnFailure), the first 60 lines of each, for the
# first 10 of them.
failing_tests() {
  awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ {
      showing = 0
    }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ {
      if (++tests > 10) { more++; next }
      print "--- " $0
      showing = 1
      shown = 0
      next
    }
    showing && ++shown <= 60 { print }
    END { if (more) print "--- and " more " tests more" }
  ' "$1"
}

# log_tail LOG: what says why a build or a run failed: ctest's summary of
# the run, or else the build's first errors and the log's last lines.
log_tail() {
  if grep -q '^[0-9]*% tests passed' "$1"; then
    echo "--- the end of $1:"
    sed -n '/^[0-9]*% tests passed/,$p' "$1"
  else
    if grep -q -E ' error: |CMake Error' "$1"; then
      echo "--- the first errors in $1:"
      grep -m 20 -E ' error: |CMake Error' "$1"
    fi
    echo "--- the end of $1:"
    tail -n 30 "$1"
  fi
  echo "---"
}

# The files a fresh clone would hold, as they are now in the working tree,
# one a line.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -c core.quotePath=false ls-files -co --exclude-standard |
      while read -r f; do [ -f "$f" ] && echo "$f"; done
  else
    find . \( -path ./build -o -path ./dist -o -name .git \) -prune -o -type f -print
  fi
}

# The version the native build carries, suffix included.
built_version() {
  sed -n 's/^#define ZEL_VERSION "\(.*\)"$/\1/p' build/native/generated/zel_version.h
}

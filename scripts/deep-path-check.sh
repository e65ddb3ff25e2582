#!/bin/sh
# No test may depend on where the checkout lies. The shell's tests are those
# that meet its path (they print paths, type them at a terminal, name FIFOs
# and sockets, run Wine in a prefix under the build): this copies the tree to
# a folder over 200 characters deep, with blanks, commas and letters beyond
# ASCII in its names, as a CI runner's workspace or a "My Projects" folder
# can be (a comma splits what -Wl, and -Wa, pass on), and
# builds and runs them there, natively and under Wine. With a tally file,
# appends "deep-path PASSED FAILED", counted in builds.
#   deep-path-check.sh [TALLY]
. "$(dirname "$0")/common.sh"
tally=${1:-}
area=deep-path
logs=build/deep-path
rm -rf "$logs"
mkdir -p "$logs"

# Outside the checkout, so that the depth is the same wherever it lies.
top=$(mktemp -d "${TMPDIR:-/tmp}/zel-deep-XXXXXX") || exit 1
trap 'rm -rf "$top"' EXIT
deep=$top
# The comma takes a word's place: from 205 characters on, the Win32 tests'
# deepest working folder passes the 260 (MAX_PATH) Wine starts a program in.
for folder in "My Projects" "Käse Ünterordner für die Überprüfung der Pfade" \
  "Ärger mit Leerzeichen, Umlauten öäü" "noch eine Ebene tiefer ÄÖÜ ß" \
  "zeltext – die Prüfung im tiefen Ordner"; do
  deep=$deep/$folder
done
while [ "$(printf '%s' "$deep" | wc -m)" -lt 200 ]; do deep="$deep/Ordner ü"; done

# What a fresh clone would hold, as it is now in the working tree.
{ mkdir -p "$deep" && tree_files | tar -cf - -T - | tar -xf - -C "$deep"; } >"$logs/copy.log" 2>&1 || {
  failed=1
  log_tail "$logs/copy.log"
  finish "$tally"
  exit 1
}
echo "$deep" >"$logs/folder.txt"

# suite PRESET: builds what the shell's tests of PRESET run in the deep copy,
# and runs them there (the shell's GoogleTest suites, left unbuilt, meet no
# path).
suite() {
  (cd "$deep" && build "$1" shell_test_programs && ctest --preset "$1" -R '^shell_' -E '_NOT_BUILT$' -j "$jobs")
}
check "the native shell's tests at a path of $(printf '%s' "$deep" | wc -m) characters" \
  suite native
check "the Win32 shell's tests there, under Wine" suite win32
finish "$tally"

#!/bin/sh
# The README's transcripts are what zelhost prints. A fenced block after a
# line "<!-- transcript -->" (blank lines between) is a session: its "> " lines, run as a
# script in a fresh host, must print the whole block (standard output and
# error as they interleave). After "<!-- transcript: standard error of FILE
# -->" the block is what running FILE (a path from the top of the tree, run
# from its own folder) prints on standard error; "... of FILE with the
# crashing plug-in -->" runs it with the tests' plug-in that crashes, the
# Windows exception code read as the signal's name. "<!-- transcript: with
# the first plug-in -->" is a session run with tests/shell/readme/first.cpp
# as the plug-in, and "<!-- transcript: the file FILE -->" the whole of FILE
# (a source shown in the README). After "<!-- transcript:
# banner -->" it is the first line zelhost prints at a terminal (script(1)
# gives it one; Wine makes that its console). A block that holds "> " lines
# without a mark fails too, so that no transcript goes unchecked.
#
#   readme_transcripts.sh README WORKDIR ZELHOST CRASH_PLUGIN FIRST_PLUGIN [EMULATOR...]
readme=$1
work=$2
zelhost=$3
crash_plugin=$4
first_plugin=$5
shift 5
top=$(cd "$(dirname "$readme")" && pwd)
rm -rf "$work"
mkdir -p "$work" || exit 1

# Each marked block N as N.block, with its mark as N.mark and its line as
# N.line.
awk -v dir="$work" '
  in_block && /^```/ { in_block = 0; marked = 0; next }
  in_block {
    if (marked) print > (dir "/" count ".block")
    else if (/^> /) { printf "README line %d: a transcript without a mark\n", start; bad = 1 }
    next
  }
  /^```/ {
    in_block = 1
    start = NR
    if (mark != "") {
      marked = 1
      count++
      print mark > (dir "/" count ".mark")
      print NR > (dir "/" count ".line")
      printf "" > (dir "/" count ".block")
    }
    mark = ""
    next
  }
  /^<!-- transcript.* -->$/ { mark = $0; next }
  /^$/ { next }
  { mark = "" }
  END { exit bad }
' "$readme" || exit 1

# The words as one command line for sh, each quoted: a path may hold blanks.
quoted() {
  for word in "$@"; do
    printf "'%s' " "$(printf '%s' "$word" | sed "s/'/'\\\\''/g")"
  done
}

# The line of zelhost's banner: zelhost at a terminal of its own, its keys
# from a FIFO that stays open until the banner is out, then says quit.
banner() {
  keys=$work/keys
  mkfifo "$keys" || return 1
  command=$(quoted "$@")
  (cd "$work" && SHELL=/bin/sh script -q -e -c "$command" /dev/null <"$keys" >"$work/terminal.out") &
  exec 4>"$keys"
  deadline=$(($(date +%s) + 120))  # Wine's first start in a fresh prefix is slow
  until grep -q -a 'type help' "$work/terminal.out" 2>/dev/null; do
    [ "$(date +%s)" -lt "$deadline" ] || break
    sleep 0.2
  done
  printf 'quit\r' >&4
  exec 4>&-
  wait
  # Without the terminal's escape sequences and CRs.
  grep -a 'type help' "$work/terminal.out" | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
}

failed=0
checked=0
for mark in "$work"/*.mark; do
  [ -e "$mark" ] || break
  n=$(basename "$mark" .mark)
  line=$(cat "$work/$n.line")
  file=$(sed -n 's/^<!-- transcript: standard error of \(.*\) -->$/\1/p' "$mark")
  source=$(sed -n 's/^<!-- transcript: the file \(.*\) -->$/\1/p' "$mark")
  plugin=
  case $file in *" with the crashing plug-in")
    file=${file%" with the crashing plug-in"}
    plugin=--plugin=$crash_plugin
    ;;
  esac
  if [ -n "$file" ]; then
    (cd "$top/$(dirname "$file")" &&
      "$@" "$zelhost" ${plugin:+"$plugin"} "$(basename "$file")" 2>&1 >/dev/null) |
      tr -d '\r' | sed 's/ (exception 0xC0000005)$/ (SIGSEGV)/' >"$work/$n.got"
  elif [ -n "$source" ]; then
    cat "$top/$source" >"$work/$n.got"
  elif grep -q -x -F -- '<!-- transcript: banner -->' "$mark"; then
    banner "$@" "$zelhost" >"$work/$n.got"
  elif grep -q -x -e '<!-- transcript -->' -e '<!-- transcript: with the first plug-in -->' "$mark"; then
    grep -q -F 'first plug-in' "$mark" && plugin=--plugin=$first_plugin
    mkdir -p "$work/$n"
    sed -n 's/^> //p' "$work/$n.block" >"$work/$n/s.zel"
    # Without the "== s.zel" heading and the blank line after the script.
    (cd "$work/$n" && "$@" "$zelhost" ${plugin:+"$plugin"} s.zel 2>&1) | tr -d '\r' | sed '1d;$d' >"$work/$n.got"
  else
    echo "README line $line: a mark this test does not know: $(cat "$mark")"
    failed=$((failed + 1))
    continue
  fi
  checked=$((checked + 1))
  if ! diff -u "$work/$n.block" "$work/$n.got" >"$work/$n.diff"; then
    echo "README line $line: the transcript is not what zelhost prints (- README, + zelhost):"
    cat "$work/$n.diff"
    failed=$((failed + 1))
  fi
done
[ "$checked" -gt 0 ] || { echo "no transcript in $readme"; exit 1; }
echo "$checked transcripts checked, $failed differ"
[ "$failed" -eq 0 ]

#!/bin/sh
# The Win32 zelhost at a real console: Wine's console on a tmux pane, typed
# at as a user would. Accented letters and a character above 255 come back
# whole (the console is read and written in UTF-16), the banner shows, and
# Ctrl-D on an empty line ends the session with status 0.
#
#   console_test.sh WINE_RUN PREFIX BIN_DIR WORKDIR
wine_run=$1
prefix=$2
bin=$3
socket=$4/console-test.tmux
patience=120  # seconds; Wine's first start in a fresh prefix is slow

unset TMUX
console() { tmux -u -f /dev/null -S "$socket" "$@"; }
screen() { console capture-pane -p -J -S -200 -t zel 2>/dev/null; }
fail() {
  echo "console test: $1" >&2
  echo "--- the console so far:" >&2
  screen >&2
  echo "---" >&2
  exit 1
}
trap 'console kill-server 2>/dev/null' EXIT

# Polls the screen until it holds text at least count times.
await() {
  text=$1
  count=${2:-1}
  deadline=$(($(date +%s) + patience))
  while [ "$(screen | grep -o -F -- "$text" | wc -l)" -lt "$count" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "no \"$text\" (${count} times) in time"
    sleep 0.2
  done
}

# Types a line and waits for the next prompt.
prompts=1
type_line() {
  console send-keys -t zel -l "$1"
  console send-keys -t zel Enter
  prompts=$((prompts + 1))
  await "zel>" "$prompts"
}

console kill-server 2>/dev/null
console new-session -d -s zel -x 120 -y 40 \
  "cd '$bin' && LANG=C.UTF-8 '$wine_run' '$prefix' zelhost.exe; echo \"[exit \$?]\"; sleep $patience" ||
  fail "cannot start tmux"

await "; type help for the commands"
await "zel>"
type_line 'text Y = "Crème"'
type_line 'show Y'
await 'Y = "Crème" (5 units)'
type_line 'text Z = "Łódź €"'
type_line 'show Z'
await 'Z = "Łódź €" (6 units)'
console send-keys -t zel C-d
await "[exit "
screen | grep -q -F "[exit 0]" || fail "zelhost did not end with status 0"
if screen | grep -q -F "not valid UTF-8"; then fail "typed text was refused"; fi
exit 0

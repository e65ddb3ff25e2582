#!/bin/sh
# The Win32 zelhost at a real console: Wine's console on a tmux pane, typed
# at as a user would. Accented letters and a character above 255 come back
# whole (the console is read and written in UTF-16), the banner shows, and
# Ctrl-D on an empty line ends the session with status 0, a typo and a
# failed expect at the prompt reported on the way; so do the banner
# and the prompt with standard output a pipe. Ctrl-C during a read at the
# prompt stops the read and the session goes on; twice, it ends zelhost with
# status 130. Then Ctrl-C while a script runs (standard input a FIFO that
# waits with the next line) stops zelhost with status 130.
#
#   console_test.sh WINE_RUN PREFIX BIN_DIR WORKDIR
wine_run=$1
prefix=$2
bin=$3
work=$4
socket=$work/console-test-0.tmux
fifo=$work/console-test.fifo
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
trap 'console kill-server 2>/dev/null; rm -f "$fifo" "$socket"' EXIT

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

# Runs zelhost.exe in a pane of a tmux of its own (a server that is ending
# cannot start another), with the shell's redirections in $1. The pane's
# shells ignore SIGINT, so that Ctrl-C leaves them to report the status;
# Wine turns Ctrl-C into the console's event all the same.
runs=0
start() {
  console kill-server 2>/dev/null
  rm -f "$socket"
  runs=$((runs + 1))
  socket=$work/console-test-$runs.tmux
  rm -f "$socket"  # a server left by a run that was killed is left alone
  console new-session -d -s zel -x 120 -y 40 \
    "trap '' INT; cd '$bin' && LANG=C.UTF-8 '$wine_run' '$prefix' zelhost.exe $1; echo \"[exit \$?]\"; sleep $patience" ||
    fail "cannot start tmux"
}

# Awaits zelhost's end, with that status.
await_exit() {
  await "[exit "
  screen | grep -q -F "[exit $1]" || fail "zelhost did not end with status $1"
}

start ""
await "; type help for the commands"
await "zel>"
type_line 'text Y = "Crème"'
type_line 'show Y'
await 'Y = "Crème" (5 units)'
type_line 'text Z = "Łódź €"'
type_line 'show Z'
await 'Z = "Łódź €" (6 units)'
# A typo and a failed expect at the prompt are reported and forgotten.
type_line 'bogus command'
await "<stdin>:5: unknown command 'bogus'"
type_line 'expect Y == "Cream"'
await '<stdin>:6: expected "Cream"'
console send-keys -t zel C-d
await_exit 0
if screen | grep -q -F "not valid UTF-8"; then fail "typed text was refused"; fi

# Standard output a pipe: the banner and the prompt are on the console all
# the same, and the results come through the pipe.
start "| cat"
await "; type help for the commands"
await "zel>"
prompts=1
type_line 'text P = "piped"'
type_line 'show P'
await 'P = "piped" (5 units)'
console send-keys -t zel C-d
await_exit 0

# A FIFO of its own for each run that reads one.
new_fifo() {
  rm -f "$fifo"
  mkfifo "$fifo" || fail "cannot make a FIFO"
}

# At the prompt, a read of the FIFO fed the lines $1 until the screen shows
# $2, then Ctrl-C. The FIFO is held open (descriptor 3) before zelhost opens
# it: Wine may open a FIFO without waiting for a writer, and with none there
# the read would end at once.
interrupted_read() {
  exec 3<>"$fifo"
  console send-keys -t zel -l "read $fifo"
  console send-keys -t zel Enter
  printf '%b' "$1" >&3
  await "$2"
  console send-keys -t zel C-c
  sleep 2  # the console's control thread leaves no mark to wait for
}

# Ctrl-C while a read at the prompt waits on a FIFO for its next lines stops
# the read there: the lines sent after it do not run, the variables stay.
new_fifo
start ""
await "zel>"
prompts=1
type_line 'int KEEP = 7'
interrupted_read 'set KEEP = 8\nshow KEEP\n' 'KEEP = 8 (0x00000008)'
printf 'set KEEP = 9\nshow KEEP\n' >&3
exec 3>&-
await "read $fifo stopped by Ctrl-C after line 2"
prompts=$((prompts + 1))
await "zel>" "$prompts"
type_line 'show KEEP'
await 'KEEP = 8 (0x00000008)' 2
if screen | grep -q -F 'KEEP = 9'; then fail "a line sent after Ctrl-C ran"; fi
console send-keys -t zel C-d
await_exit 0

# A second Ctrl-C before the read has stopped ends zelhost with status 130.
new_fifo
start ""
await "zel>"
interrupted_read 'text T = "x"\nshow T\n' 'T = "x" (1 unit)'
console send-keys -t zel C-c
await_exit 130
exec 3>&-

new_fifo
start "- <'$fifo'"
exec 3>"$fifo"  # waits until the pane opens it
printf 'text T = "x"\nshow T\n' >&3
await 'T = "x" (1 unit)'
console send-keys -t zel C-c
await_exit 130
exec 3>&-
exit 0

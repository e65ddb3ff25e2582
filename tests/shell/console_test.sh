#!/bin/sh
# The Win32 zelhost at a real console: Wine's console on a tmux pane, typed
# at as a user would. Accented letters and a character above 255 come back
# whole (the console is read and written in UTF-16), the banner shows, and
# Ctrl-D on an empty line ends the session with status 0, a typo and a
# failed expect at the prompt reported on the way; so do the banner
# and the prompt with standard output a pipe. Ctrl-C during a read at the
# prompt stops the read and the session goes on; twice, it ends zelhost with
# status 130. Then Ctrl-C while a script runs (standard input a FIFO that
# waits with the next line) stops zelhost with status 130. A --check whose
# run takes a while counts the scripts checked, in place.
#
# Every wait is for something on screen, with a deadline.
#
#   console_test.sh WINE_RUN PREFIX BIN_DIR
wine_run=$1
prefix=$2
bin=$3
patience=120  # seconds; Wine's first start in a fresh prefix is slow

# The FIFO and tmux's socket in a short folder of the test's own: a name
# typed at the console must not wrap at its width, nor a socket's name pass
# the 107 bytes a socket may have, however deep the build folder lies.
work=$(mktemp -d /tmp/zel-console-XXXXXX) || exit 1
socket=$work/tmux-0
fifo=$work/script.zel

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
trap 'console kill-server 2>/dev/null; rm -rf "$work"' EXIT

# How many times the screen holds text.
seen() { screen | grep -o -F -- "$1" | wc -l; }

# The longest wait of the run, printed at its end: how near a busy machine
# came to the patience. waited WHAT STARTED records one (milliseconds).
milliseconds() { date +%s%3N; }
slowest=0
slowest_wait=
waited() {
  took=$(($(milliseconds) - $2))
  [ "$took" -le "$slowest" ] || {
    slowest=$took
    slowest_wait=$1
  }
}

# Polls the screen until it holds text at least count times.
await() {
  text=$1
  count=${2:-1}
  started=$(milliseconds)
  deadline=$(($(date +%s) + patience))
  while [ "$(seen "$text")" -lt "$count" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "no \"$text\" (${count} times) in time"
    sleep 0.2
  done
  waited "\"$text\"" "$started"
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
  socket=$work/tmux-$runs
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
}

# Ctrl-C while a read at the prompt waits on a FIFO for its next lines stops
# the read at the next line: once it has stopped, the lines sent after do not
# run, and the variables stay. The console's control thread leaves no mark
# of having taken Ctrl-C, so the read is fed a line that shows KEEP until
# it stops, each once the one before has run.
new_fifo
start ""
await "zel>"
prompts=1
type_line 'int KEEP = 7'
interrupted_read 'set KEEP = 8\nshow KEEP\n' 'KEEP = 8 (0x00000008)'
stopped="read $fifo stopped by Ctrl-C after line"
shown=1
started=$(milliseconds)
deadline=$(($(date +%s) + patience))
while [ "$(seen "$stopped")" -eq 0 ]; do
  [ "$(seen 'KEEP = 8 (0x00000008)')" -lt "$shown" ] || {
    printf 'show KEEP\n' >&3
    shown=$((shown + 1))
  }
  [ "$(date +%s)" -lt "$deadline" ] || fail "the read did not stop"
  sleep 0.2
done
waited "the read stopped by Ctrl-C" "$started"
printf 'set KEEP = 9\nshow KEEP\n' >&3
exec 3>&-
prompts=$((prompts + 1))
await "zel>" "$prompts"
type_line 'show KEEP'
await 'KEEP = 8 (0x00000008)' "$shown"  # the line that met the stop did not run
if screen | grep -q -F 'KEEP = 9'; then fail "a line sent after the read stopped ran"; fi
console send-keys -t zel C-d
await_exit 0

# Ctrl-C again before the read has stopped ends zelhost with status 130.
# One that comes before the control thread has taken the one before may count
# with it as one, so Ctrl-C is typed again until zelhost ends, each after a
# second's wait for the end.
new_fifo
start ""
await "zel>"
interrupted_read 'text T = "x"\nshow T\n' 'T = "x" (1 unit)'
started=$(milliseconds)
deadline=$(($(date +%s) + patience))
until [ "$(seen "[exit ")" -gt 0 ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "Ctrl-C again did not end zelhost"
  console send-keys -t zel C-c
  polls=0
  while [ "$(seen "[exit ")" -eq 0 ] && [ "$polls" -lt 5 ]; do
    sleep 0.2
    polls=$((polls + 1))
  done
done
waited "the end by Ctrl-C again" "$started"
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

# A --check at the console that takes more than a second counts the scripts
# checked in place, and the count is gone by the summary: b.zel reads the
# FIFO, held open so that its read waits for the line, whose quit ends it
# without the end of the FIFO (the worker may open it after the line came).
suite=$work/suite
mkdir "$suite" || fail "cannot make $suite"
printf 'int N = 1\n' >"$suite/a.zel"
printf 'read "%s"\n' "$fifo" >"$suite/b.zel"
new_fifo
exec 3<>"$fifo"
start "--check -j 1 '$suite'"
await "checked 1 of 2"
printf 'quit\n' >&3
await "0 of 2 scripts gave their expected output"
await_exit 2
exec 3>&-
if screen | grep -q -F "checked"; then fail "the count was left on the console"; fi
echo "slowest wait: $slowest ms, for $slowest_wait"
exit 0

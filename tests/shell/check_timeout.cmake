# zelhost --check with a time limit, in a folder "Zeitlimit": a script that
# hangs (a plug-in call that never returns; natively also a read of a FIFO
# no one writes) is ended, fails with what it gave so far, and the others
# are judged as ever; nothing of the run is left running. Natively also two
# scripts that each wait on a FIFO of their own under -j 2 run at once.
#
#   -DSHELL=program -DEMULATOR=a|b -DFOLDER=dir -DSPIN=spinning plug-in
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(dir "${FOLDER}/Zeitlimit")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/hang" "${dir}/fifos")
get_filename_component(extension "${SPIN}" LAST_EXT)
file(COPY_FILE "${SPIN}" "${dir}/spin${extension}")
set(spin --plugin "../spin${extension}")

include(${CMAKE_CURRENT_LIST_DIR}/zelhost_in.cmake)

# Fails naming what is still running of zelhost in folder, once the run is
# over: a worker left behind has it as its folder.
function(nothing_left_in folder)
  execute_process(COMMAND sh -c [[
    for _ in $(seq 600); do
      left=
      for cwd in /proc/[0-9]*/cwd; do
        [ "$(readlink "$cwd" 2>/dev/null)" = "$1" ] || continue
        pid=${cwd#/proc/}
        pid=${pid%/cwd}
        grep -q zelhost "/proc/$pid/cmdline" 2>/dev/null && left="$left $pid"
      done
      [ -z "$left" ] && exit 0
      sleep 0.1
    done
    for pid in $left; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; kill -9 "$pid"; done
    exit 1]] sh "${dir}/${folder}" OUTPUT_VARIABLE left RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "after zelhost ${ran}, still running:\n${left}")
  endif()
endfunction()

# a and d pass; b hangs in the plug-in, marked as meant to fail, which does
# not excuse a time limit; natively c waits on a FIFO.
file(WRITE "${dir}/hang/a.zel" "int A = 1\nshow A\n")
file(WRITE "${dir}/hang/d.zel" "int D = 4\nexpect D == 4\n")
zelhost_in(hang ${spin} --update .)
expect("--update of a and d" STATUS 0 OUT "expected output of 2 of 2")
file(WRITE "${dir}/hang/b.zel" "# zelhost: fails\nint N = 1\nshow N\nUser5(\"A\", 7)\nshow N\n")
set(verdicts "b.zel: timed out after 3 s \\(--timeout\\)\nb.zel: what it gave is in b.out.new\n")
set(count 4)
set(passed 2)
if(EMULATOR)
  set(count 3)
else()
  execute_process(COMMAND mkfifo "${dir}/hang/never")
  file(WRITE "${dir}/hang/c.zel" "text T = \"waits\"\nread never\n")
  string(APPEND verdicts "c.zel: timed out after 3 s \\(--timeout\\)\nc.zel: what it gave is in c.out.new\n")
endif()
zelhost_in(hang ${spin} --timeout 3 --check .)
expect("--timeout 3 --check" STATUS 1
  OUT "^${verdicts}${passed} of ${count} scripts gave their expected output\n$")
nothing_left_in(hang)
file(READ "${dir}/hang/b.out.new" gave)
string(REPLACE "\r" "" gave "${gave}")
if(NOT gave MATCHES "  N = 1 [^\n]*\n> User5\\(\"A\", 7\\)\n--- standard error\n--- timed out after 3 s\n$")
  message(FATAL_ERROR "b.out.new does not hold the run up to the time limit:\n${gave}")
endif()
if(NOT EMULATOR)
  file(READ "${dir}/hang/c.out.new" gave)
  if(NOT gave MATCHES "> read never\n--- standard error\n--- timed out after 3 s\n$")
    message(FATAL_ERROR "c.out.new does not hold the run up to the time limit:\n${gave}")
  endif()
endif()

# One worker at a time: each script after one that was ended starts in a
# fresh worker; --update writes no .out for a script that was ended, and
# -v names its verdict.
math(EXPR ended "${count} - ${passed}")
zelhost_in(hang ${spin} -j 1 -v --timeout 1 --update .)
expect("-j 1 -v --timeout 1 --update" STATUS 1
  OUT "^a.zel: passed [^\n]*\nb.zel: timed out [^\n]*\n.*d.zel: passed [^\n]*\nexpected output of ${passed} of ${count} scripts up to date, ${ended} not written\n$"
  ERR "^zelhost: b.zel: timed out after 1 s \\(--timeout\\); b.out is not written, what it gave is in b.out.new\n")
nothing_left_in(hang)
if(EXISTS "${dir}/hang/b.out")
  message(FATAL_ERROR "--update wrote b.out for a run that was ended")
endif()

# A worker that cannot end itself at the limit (here stopped, as by a
# debugger or a starved machine) is ended by zelhost a grace period later.
if(NOT EMULATOR)
  execute_process(COMMAND sh -c [[
    timeout 60 "$1" --plugin ../spin.so --timeout 2 --check b.zel >stopped.out 2>&1 &
    run=$!
    worker=
    for _ in $(seq 600); do
      zelhost=$(pgrep -P "$run")
      worker=$([ -n "$zelhost" ] && pgrep -P "$zelhost")
      [ -n "$worker" ] && break
      sleep 0.05
    done
    [ -n "$worker" ] && kill -STOP "$worker"
    wait "$run"
    echo "status $?" >>stopped.out]] sh "${SHELL}"
    WORKING_DIRECTORY "${dir}/hang")
  file(READ "${dir}/hang/stopped.out" stopped)
  if(NOT stopped MATCHES "^b.zel: timed out after 2 s [^\n]*\n.*\nstatus 1\n$")
    message(FATAL_ERROR "a stopped worker was not ended:\n${stopped}")
  endif()
  nothing_left_in(hang)
endif()

foreach(bad x -1 86401 1.5)
  zelhost_in(hang --timeout ${bad} --check .)
  expect("--timeout ${bad}" STATUS 2
    ERR "^zelhost: --timeout takes the seconds a script may run, 0 \\(no limit\\) to 86400, not --timeout ${bad}\n$")
endforeach()
zelhost_in(hang --timeout 3 a.zel)
expect("--timeout without --check" STATUS 2 ERR "--timeout go with --check or --update\n$")
zelhost_in(hang -timeout 3 --check .)
expect("-timeout" STATUS 2 ERR "^zelhost: unknown option or missing value: -timeout \\(did you mean --timeout\\?\\)\n")

# Two scripts each waiting on a FIFO of its own, x on fx and y on fy, with
# fy written first: under -j 2 both wait at once, and both pass; run one
# after the other, x would wait for ever (here: until its limit).
if(NOT EMULATOR)
  file(WRITE "${dir}/fifos/x.zel" "read fx\nshow X\n")
  file(WRITE "${dir}/fifos/y.zel" "read fy\nshow Y\n")
  file(WRITE "${dir}/fifos/fx" "int X = 1\n")
  file(WRITE "${dir}/fifos/fy" "int Y = 2\n")
  zelhost_in(fifos --update .)
  expect("--update of x and y" STATUS 0 OUT "expected output of 2 of 2")
  file(REMOVE "${dir}/fifos/fx" "${dir}/fifos/fy")
  execute_process(COMMAND mkfifo "${dir}/fifos/fx" "${dir}/fifos/fy")
  execute_process(
    COMMAND timeout 30 sh -c "printf 'int Y = 2\\n' >fy && printf 'int X = 1\\n' >fx"
    COMMAND "${SHELL}" -j 2 --timeout 10 --check .
    WORKING_DIRECTORY "${dir}/fifos" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(ran "-j 2 --timeout 10 --check . (x and y on their FIFOs)")
  expect("two scripts on FIFOs under -j 2" STATUS 0 OUT "^2 of 2 scripts gave their expected output\n$")
  nothing_left_in(fifos)
endif()

# zelhost --check as a CI runs it, in a folder "Läufer" of scripts made for
# it: a crash of the plug-in is one script's outcome and the rest run on;
# -j prints what one at a time prints; --junit writes XML that reads back;
# expected-output files among the arguments are never run; a read is taken
# from its own file's folder; a quit leaves the next script's -e commands.
#
#   -DSHELL=program -DEMULATOR=a|b -DFOLDER=dir -DCRASH=crashing plug-in
#   -DEXAMPLES=folder -DPYTHON=program -DJUNIT_READ=script
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(dir "${FOLDER}/Läufer")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/crash" "${dir}/sub")
get_filename_component(extension "${CRASH}" LAST_EXT)
file(COPY_FILE "${CRASH}" "${dir}/crash${extension}")
set(crash --plugin "../crash${extension}")

include(${CMAKE_CURRENT_LIST_DIR}/zelhost_in.cmake)

# The crash folder: b crashes in User6 between a and c, which pass.
file(WRITE "${dir}/crash/a.zel" "int N = 1\nshow N\n")
file(WRITE "${dir}/crash/b.zel" "text T = \"x\"\nshow T\nUser5(\"A\", 1)\nUser6(\"T\", \"A\")\nshow T\n")
file(WRITE "${dir}/crash/c.zel" "int M = 2\nexpect M == 2\n")
zelhost_in(crash ${crash} --update .)
expect("--update of the crash folder" STATUS 1
  ERR "b.zel: its run failed, and its first line does not mark it[^\n]*\n  b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x10 \\(")
foreach(name a c)
  if(NOT EXISTS "${dir}/crash/${name}.out")
    message(FATAL_ERROR "--update of the crash folder did not write ${name}.out\n${out}")
  endif()
endforeach()
file(READ "${dir}/crash/b.out.new" crashed)
string(REPLACE "\r" "" crashed "${crashed}")
if(NOT crashed MATCHES "> User6\\(\"T\", \"A\"\\)\n--- standard error\nb.zel:4: the plug-in crashed in User6: [^\n]*\n--- exit status 3\n$")
  message(FATAL_ERROR "b.out.new does not hold the run up to the crash:\n${crashed}")
endif()
file(COPY_FILE "${dir}/crash/b.out.new" "${dir}/crash/b.out")
zelhost_in(crash ${crash} --check .)
expect("--check of the crash folder" STATUS 1
  OUT "^b.zel: its run failed[^\n]*; its standard error:\n  b.zel:4: the plug-in crashed in User6[^\n]*\nb.zel: what it gave is in b.out.new\n2 of 3 scripts gave their expected output\n$")
# One worker for all three: c runs in a fresh one after b's crash, not in
# the worker that crashed.
set(crashed_at_once "${out}")
zelhost_in(crash ${crash} -j 1 --check .)
if(NOT out STREQUAL crashed_at_once)
  message(FATAL_ERROR "--check -j 1 of the crash folder printed:\n${out}${err}\nnot:\n${crashed_at_once}")
endif()

# -v names each script once, in order, with its verdict and its time.
set(time "\\([0-9]+[.][0-9][0-9] s\\)")
zelhost_in(crash ${crash} --check -v .)
expect("-v of the crash folder" STATUS 1
  OUT "^a.zel: passed ${time}\nb.zel: crashed ${time}\nb.zel: its run failed[^\n]*\n.*\nc.zel: passed ${time}\n2 of 3 scripts gave")

# Marked, the crash is b's expected output, and passes again: the address
# and the code are not compared (here the .out has the other build's).
file(WRITE "${dir}/crash/b.zel" "# zelhost: fails\ntext T = \"x\"\nUser6(\"T\", \"A\")\n")
zelhost_in(crash ${crash} --update .)
expect("--update of the marked crash" STATUS 0 OUT "\nwrote b.out\nexpected output of 3 of 3")
file(READ "${dir}/crash/b.out" recorded)
string(REGEX REPLACE "at address 0x10 \\([^)\n]*\\)" "at address 0x4 (SIGBUS)" recorded "${recorded}")
file(WRITE "${dir}/crash/b.out" "${recorded}")
zelhost_in(crash ${crash} --check .)
expect("--check of the marked crash" STATUS 0 OUT "^3 of 3 scripts gave their expected output\n$")
zelhost_in(crash ${crash} --check --verbose .)
expect("-v of the marked crash" STATUS 0
  OUT "^a.zel: passed ${time}\nb.zel: marked ${time}\nc.zel: passed ${time}\n3 of 3 scripts gave")
# A plain run still stops at the crash.
zelhost_in(crash ${crash} b.zel a.zel)
expect("a plain run of the crash" STATUS 3 OUT "> User6[^\n]*\n$" ERR "b.zel:3: the plug-in crashed")

# A plug-in that ends the worker itself in a call, by abort (as a failed
# assert does) or by exit, loses none of what the script printed before it.
file(MAKE_DIRECTORY "${dir}/ends")
file(WRITE "${dir}/ends/abort.zel" "int N = 1\nshow N\nUser5(\"A\", -1)\nshow N\n")
file(WRITE "${dir}/ends/exit.zel" "int N = 2\nshow N\nUser5(\"A\", -2)\nshow N\n")
zelhost_in(ends ${crash} --check -j 1 abort.zel exit.zel)
expect("--check of scripts whose plug-in ends the worker" STATUS 2)
foreach(ended "abort|1|[0-9]+" "exit|2|7")
  string(REPLACE "|" ";" ended "${ended}")
  list(GET ended 0 name)
  list(GET ended 1 value)
  list(GET ended 2 status)
  file(READ "${dir}/ends/${name}.out.new" gave)
  string(REPLACE "\r" "" gave "${gave}")
  if(NOT gave MATCHES "^== ${name}.zel\n> int N = ${value}\n> show N\n  N = ${value} [^\n]*\n> User5\\(\"A\", -${value}\\)\n--- standard error\n--- exit status ${status}\n$")
    message(FATAL_ERROR "${name}.out.new does not hold the run up to the call:\n${gave}")
  endif()
endforeach()

# A folder is a tree: every *.zel below it, in the order of their paths,
# named from the folder as given (never "./sub/s.zel"), one verdict from the
# folder, its parent and the root; a link back up is not followed round,
# and the .out files beside the scripts are no scripts.
set(sep "[/\\\\]")
file(MAKE_DIRECTORY "${dir}/Baum/sub/tiefer")
file(WRITE "${dir}/Baum/top.zel" "int N = 1\nshow N\n")
file(WRITE "${dir}/Baum/sub/s.zel" "int N = 2\nshow N\n")
file(WRITE "${dir}/Baum/sub/tiefer/d.zel" "int N = 3\nshow N\n")
file(CREATE_LINK .. "${dir}/Baum/sub/tiefer/hoch" SYMBOLIC)
zelhost_in(. --update Baum)
expect("--update of a tree" STATUS 0
  OUT "^wrote Baum${sep}sub${sep}s.out\nwrote Baum${sep}sub${sep}tiefer${sep}d.out\nwrote Baum${sep}top.out\nexpected output of 3 of 3 ")
file(WRITE "${dir}/Baum/sub/tiefer/d.out" "changed\n")
set(tree_failure "^(${sep}?[^\n]*${sep})?sub${sep}tiefer${sep}d.zel: its output differs from [^\n]*d.out:\n.*\n2 of 3 scripts gave their expected output\n$")
foreach(from "Baum|." ".|Baum" "/|${dir}/Baum")
  string(REPLACE "|" ";" from "${from}")
  list(GET from 0 folder)
  list(GET from 1 given)
  execute_process(COMMAND ${emulator} "${SHELL}" --check --junit "${dir}/tree.xml" "${given}"
    WORKING_DIRECTORY "${dir}/${folder}" INPUT_FILE /dev/null
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(REPLACE "\r" "" out "${out}")
  set(ran "--check --junit tree.xml ${given} in ${folder}")
  expect("--check ${given} of a tree" STATUS 1 OUT "${tree_failure}")
  if(given STREQUAL ".")
    if(NOT out MATCHES "^sub${sep}tiefer${sep}d.zel: ")
      message(FATAL_ERROR "--check . names the script from the folder given:\n${out}")
    endif()
    execute_process(COMMAND "${PYTHON}" "${JUNIT_READ}" "${dir}/tree.xml" OUTPUT_VARIABLE cases)
    file(READ "${dir}/tree.xml" report)
    if(NOT cases MATCHES "^3 cases, 1 failures\nfailure sub${sep}tiefer${sep}d.zel: "
       OR NOT report MATCHES "<testcase classname=\"sub${sep}tiefer\" name=\"sub${sep}tiefer${sep}d.zel\""
       OR NOT report MATCHES "<testcase classname=\"\" name=\"top.zel\"")
      message(FATAL_ERROR "the report of --check . reads back as:\n${cases}${report}")
    endif()
  endif()
endforeach()
file(READ "${dir}/Baum/sub/tiefer/d.out.new" got)
file(WRITE "${dir}/Baum/sub/tiefer/d.out" "${got}")
zelhost_in(Baum --check .)
expect("--check . of a tree mended" STATUS 0 OUT "^3 of 3 scripts gave their expected output\n$")
# A script of the tree that cannot be opened, a link to nothing, is refused
# as a named one is, not passed over.
if(NOT EMULATOR)
  file(CREATE_LINK nirgends.zel "${dir}/Baum/sub/weg.zel" SYMBOLIC)
  zelhost_in(. --check Baum)
  expect("--check of a tree with a link to nothing" STATUS 2 OUT "^$"
    ERR "^zelhost: cannot open Baum/sub/weg.zel: No such file or directory\n$")
  file(REMOVE "${dir}/Baum/sub/weg.zel")
endif()
if(EMULATOR)
  zelhost_in(. --check -v "Baum\\sub\\")
  expect("--check of a Windows path into a tree" STATUS 0
    OUT "^Baum\\\\sub\\\\s.zel: passed [^\n]*\nBaum\\\\sub\\\\tiefer\\\\d.zel: passed [^\n]*\n2 of 2 ")
endif()

# -j: the same output, and the same .out.new, as one at a time.
file(GLOB examples "${EXAMPLES}/*.zel" "${EXAMPLES}/*.out")
file(COPY ${examples} DESTINATION "${dir}/examples")
file(WRITE "${dir}/examples/03-no-room.out" "changed\n")
zelhost_in(. --check -j 1 examples)
set(one "${out}${err}")
file(READ "${dir}/examples/03-no-room.out.new" one_new)
zelhost_in(. --check -j 4 examples)
if(NOT "${out}${err}" STREQUAL "${one}")
  message(FATAL_ERROR "-j 4 printed:\n${out}${err}\nnot what -j 1 printed:\n${one}")
endif()
file(READ "${dir}/examples/03-no-room.out.new" four_new)
if(NOT four_new STREQUAL one_new)
  message(FATAL_ERROR "-j 4 left another 03-no-room.out.new")
endif()
# And with -v, the times aside; nothing but the verdicts in a pipe.
foreach(jobs 1 4)
  zelhost_in(. --check -v -j ${jobs} examples)
  string(REGEX REPLACE "${time}" "(time)" verbose_${jobs} "${out}${err}")
endforeach()
if(NOT verbose_4 STREQUAL verbose_1)
  message(FATAL_ERROR "-v -j 4 printed:\n${verbose_4}\nnot what -v -j 1 printed:\n${verbose_1}")
endif()
string(REGEX MATCHALL "\nexamples[/\\\\][^\n]*: (passed|failed) \\(time\\)" named "\n${verbose_1}")
list(LENGTH named named)
if(NOT named EQUAL 8 OR NOT verbose_1 MATCHES "\nexamples[/\\\\]03-no-room.zel: failed \\(time\\)\nexamples[/\\\\]03-no-room.zel: its output differs"
   OR verbose_1 MATCHES "checked")
  message(FATAL_ERROR "-v does not name the 8 examples, 03-no-room failed, alone:\n${verbose_1}")
endif()
zelhost_in(. -v examples/01-round-trip.zel)
expect("-v without --check" STATUS 2 ERR "^zelhost: -j, -v, --junit and --timeout go with --check or --update\n$")
foreach(bad 0 x -1 10000)
  zelhost_in(. --check -j ${bad} examples)
  expect("-j ${bad}" STATUS 2 ERR "^zelhost: -j and --jobs take how many scripts run at once, 1 to 9999, not -j ${bad}\n$")
endforeach()

# --junit: one failure among the examples' cases, and one more of a script
# whose name holds & < > ", natively a control character and a byte that
# is not UTF-8 too (which Windows names cannot hold), as its output does.
if(EMULATOR)
  set(odd "a&b'")
  set(odd_shown "${odd}")
else()
  string(ASCII 1 control)
  string(ASCII 255 not_utf8)
  set(odd "a&<b>\"q\"${control}${not_utf8}")
  set(odd_shown "a&<b>\"q\"\\\\x01\\\\xFF")
endif()
file(WRITE "${dir}/examples/${odd}.zel" "text T = \"x\"\nexpect T == \"y\"\n")
file(WRITE "${dir}/examples/${odd}.out" "stale\n")
zelhost_in(. --check --junit report.xml examples)
expect("--junit" STATUS 1)
execute_process(COMMAND "${PYTHON}" "${JUNIT_READ}" "${dir}/report.xml" RESULT_VARIABLE read
  OUTPUT_VARIABLE cases ERROR_VARIABLE why)
set(want "9 cases, 2 failures\n")
string(APPEND want "failure examples[/\\\\]03-no-room.zel: examples[/\\\\]03-no-room.zel: its output differs from examples[/\\\\]03-no-room.out:\n")
string(APPEND want "failure examples[/\\\\]${odd_shown}.zel: examples[/\\\\]${odd_shown}.zel: its run failed[^\n]*\n$")
if(NOT read EQUAL 0 OR NOT cases MATCHES "^${want}")
  message(FATAL_ERROR "report.xml reads back as:\n${cases}${why}\nnot as:\n${want}")
endif()

# A report that cannot be written is refused before any script runs, so
# that it hides no verdict.
zelhost_in(. --check --junit "no such/report.xml" examples)
expect("--junit into a folder that is not there" STATUS 2 OUT "^$"
  ERR "^zelhost: cannot write no such/report.xml: ")

# Expected-output files among the arguments (as a wildcard finds them
# beside their scripts) are set aside, each said, never run.
file(WRITE "${dir}/s1.zel" "int N = 1\n")
zelhost_in(. --update s1.zel)
if(EMULATOR)
  set(s1 "s1*")
else()
  set(s1 s1.zel s1.out s1.out.new)
  file(WRITE "${dir}/s1.out.new" "left over\n")
endif()
zelhost_in(. --check ${s1})
expect("--check ${s1}" STATUS 0 OUT "^1 of 1 scripts gave their expected output\n$"
  ERR "^zelhost: skipped s1.out: an expected output, not a script\n")
zelhost_in(. --check s1.out)
expect("--check s1.out" STATUS 2 ERR "^zelhost: skipped s1.out[^\n]*\nzelhost: --check or --update without a script\n")
# Without --check it is a script like any other, run, not passed over for
# standard input.
zelhost_in(. s1.out)
expect("a plain run of s1.out" STATUS 1 OUT "^== s1.out\n> == s1.zel\n" ERR "^s1.out:1: ")
# On Windows an expected output in another case than typed is one too.
if(EMULATOR)
  file(RENAME "${dir}/s1.out" "${dir}/S1.OUT")
  zelhost_in(. --check s1.out "S1*")
  expect("--check of S1.OUT" STATUS 0 OUT "^1 of 1 scripts gave their expected output\n$"
    ERR "^zelhost: skipped S1.OUT: [^\n]*\nzelhost: skipped S1.OUT: [^\n]*\n$")
endif()

# A path that is not there is refused, every one, and nothing runs.
zelhost_in(. --check s1.zel nicht.zel "nicht da")
expect("--check of paths that are not there" STATUS 2 OUT "^$"
  ERR "^zelhost: cannot open nicht.zel: No such file or directory\nzelhost: cannot open nicht da: No such file or directory\n$")

# Windows leaves wildcards to zelhost, and cmd a quote after a backslash.
if(EMULATOR)
  # A name typed in another case, or found by a wildcard, is judged and
  # recorded as the file is named on disk, beyond ASCII too.
  file(MAKE_DIRECTORY "${dir}/Fall")
  file(WRITE "${dir}/Fall/Łódź preise.zel" "int N = 4\nshow N\n")
  zelhost_in(. --update "FALL\\ŁÓDŹ PREISE.ZEL")
  expect("--update in another case" STATUS 0 OUT "^wrote FALL\\\\Łódź preise.out\n")
  file(READ "${dir}/Fall/Łódź preise.out" recorded)
  if(NOT recorded MATCHES "^== Łódź preise.zel\r?\n")
    message(FATAL_ERROR "--update recorded another name than the file's:\n${recorded}")
  endif()
  file(WRITE "${dir}/Fall/Łódź preise.out" "changed\n")
  foreach(typed "fall\\łódź PREISE.zel" "Fall\\Ł*.ZEL")
    zelhost_in(. --check "${typed}")
    expect("--check ${typed}" STATUS 1
      OUT "^[Ff]all\\\\Łódź preise.zel: its output differs from [Ff]all\\\\Łódź preise.out:\n")
  endforeach()
  file(GLOB left RELATIVE "${dir}/Fall" "${dir}/Fall/*")
  if(NOT left STREQUAL "Łódź preise.out;Łódź preise.out.new;Łódź preise.zel")
    message(FATAL_ERROR "--check in another case left: ${left}")
  endif()
  zelhost_in(. --check "*.txt")
  expect("a wildcard that matches nothing" STATUS 2 ERR "^zelhost: no file matches \\*.txt\n$")
  zelhost_in(. --check "examples\"")
  expect("a folder with cmd's quote" STATUS 1 OUT "\n7 of 9 scripts gave their expected output\n$")
endif()

# A read file's own reads are taken from its folder: x.zel reads sub/y.zel,
# which reads the z.zel beside it.
file(WRITE "${dir}/x.zel" "read sub/y.zel\nshow Z\n")
file(WRITE "${dir}/sub/y.zel" "read z.zel\n")
file(WRITE "${dir}/sub/z.zel" "int Z = 7\n")
zelhost_in(. x.zel)
expect("a read in a read" STATUS 0 OUT "> read z.zel\n> int Z = 7\n> show Z\n  Z = 7 ")

# A quit ends its script only: the next one still starts with the -e commands.
file(WRITE "${dir}/a.zel" "quit\n")
file(WRITE "${dir}/b.zel" "show P\n")
zelhost_in(. -e "int P = 1" a.zel b.zel)
expect("-e after a quit" STATUS 0 OUT "== b.zel\n> int P = 1\n> show P\n  P = 1 ")

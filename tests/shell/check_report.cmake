# zelhost --check's JUnit report as CI reads it, in a folder "Bericht" of
# scripts made for it: every script is a case, counted, with its verdict's
# first line as the message and what it gave as its output, whatever that
# holds; a script that cannot be opened is that, not a missing .out; the
# report is there whole or not at all, and --junit takes a file.
#
#   -DSHELL=program -DEMULATOR=a|b -DFOLDER=dir -DPYTHON=program -DJUNIT_CASES=script
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(dir "${FOLDER}/Bericht")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/folder.xml")

include(${CMAKE_CURRENT_LIST_DIR}/zelhost_in.cmake)

# The report's cases, as junit_cases.py lists them, against want.
function(expect_cases what want)
  execute_process(COMMAND "${PYTHON}" "${JUNIT_CASES}" "${dir}/report.xml" ${ARGN}
    RESULT_VARIABLE read OUTPUT_VARIABLE cases ERROR_VARIABLE why)
  if(NOT read EQUAL 0 OR NOT cases STREQUAL want)
    message(FATAL_ERROR "${what}: report.xml reads back as:\n${cases}${why}\nnot as:\n${want}")
  endif()
endfunction()

# One that passes, one whose output holds what would end a CDATA section,
# one that differs, one without a .out and (natively, where a socket is a
# file that no one can open) one that cannot be opened.
file(WRITE "${dir}/a.zel" "int N = 1\nshow N\n")
file(WRITE "${dir}/cdata.zel" "text T = \"]]> <![CDATA[ & <\"\nshow T\n")
file(WRITE "${dir}/differs.zel" "int M = 2\nshow M\n")
zelhost_in(. --update a.zel cdata.zel differs.zel)
expect("--update" STATUS 0)
file(WRITE "${dir}/differs.out" "stale\n")
file(WRITE "${dir}/new.zel" "int K = 3\n")
set(scripts a.zel cdata.zel differs.zel new.zel)
set(want "")
if(NOT EMULATOR)
  execute_process(COMMAND "${PYTHON}" -c "import socket; socket.socket(socket.AF_UNIX).bind('closed.zel')"
    WORKING_DIRECTORY "${dir}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the socket closed.zel")
  endif()
  list(APPEND scripts closed.zel)
  set(want "tests=5 failures=3\n")
else()
  set(want "tests=4 failures=2\n")
endif()
string(APPEND want "a.zel passed | --- exit status 0\n")
string(APPEND want "cdata.zel passed | --- exit status 0\n")
string(APPEND want "differs.zel failed: differs.zel: its output differs from differs.out: | --- exit status 0\n")
string(APPEND want "new.zel failed: zelhost: no expected output new.out for new.zel (zelhost --update writes it); what it gave is in new.out.new | --- exit status 0\n")
if(NOT EMULATOR)
  string(APPEND want "closed.zel failed: zelhost: cannot open closed.zel: No such device or address | \n")
endif()
zelhost_in(. --check --junit report.xml ${scripts})
expect("--check --junit" STATUS 2)
expect_cases("--check --junit" "${want}")
set(cdata_output "OUTPUT cdata.zel\n== cdata.zel\n> text T = \"]]> <![CDATA[ & <\"\n> show T\n  T = \"]]> <![CDATA[ & <\" (17 units)\n\n--- standard error\n--- exit status 0\n")
expect_cases("the output of cdata.zel" "${want}${cdata_output}" cdata.zel)
if(NOT EMULATOR)
  # Nothing ran, so there is nothing to compare and nothing to keep.
  if(EXISTS "${dir}/closed.out.new" OR err MATCHES "expected output closed.out")
    message(FATAL_ERROR "closed.zel, which cannot be opened, was judged as run:\n${err}")
  endif()
endif()
if(EXISTS "${dir}/report.xml.partial")
  message(FATAL_ERROR "the report's temporary file was left beside it")
endif()

# What is not a file to write is refused before any script runs, and an
# earlier report is left as it was.
zelhost_in(. --check --junit folder.xml a.zel)
expect("--junit to a folder" STATUS 2 OUT "^$" ERR "^zelhost: cannot write folder.xml: it is a folder\n$")
# An empty argument does not survive a function's ARGN.
execute_process(COMMAND ${emulator} "${SHELL}" --check --junit "" a.zel WORKING_DIRECTORY "${dir}"
  INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(REPLACE "\r" "" err "${err}")
set(ran "--check --junit \"\" a.zel")
expect("--junit \"\"" STATUS 2 OUT "^$"
  ERR "^zelhost: --junit takes the name of the file to write, not an empty one\n$")
# A single dash is no --junit, nor a -j with a count.
zelhost_in(. -junit report.xml --check a.zel)
expect("-junit" STATUS 2 OUT "^$"
  ERR "^zelhost: unknown option or missing value: -junit \\(did you mean --junit\\?\\)\nusage: ")
expect_cases("the report after the refusals" "${want}")
# A run refused for what it names takes the earlier report with it, so
# that CI does not read that report as this run's.
zelhost_in(. --check --junit report.xml a.zel nicht.zel)
expect("a path not there, with --junit" STATUS 2 OUT "^$" ERR "cannot open nicht.zel")
if(EXISTS "${dir}/report.xml")
  message(FATAL_ERROR "a refused run left the report of an earlier one")
endif()

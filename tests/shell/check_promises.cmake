# What the README promises of --check and --update, each held here, in a
# folder "Prüf Ordner" of scripts made for it: a failing run never passes
# unless its first line says it is meant to fail, --update refuses one that
# does not; a missing .out is status 2; what a run gave is left beside the
# script until it passes; --update rewrites a .out that differs, with the
# build's line ends; a folder without scripts and -e are refused, status 2,
# with every refusal that applies.
#
#   -DSHELL=program -DEMULATOR=a|b -DFOLDER=dir
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(dir "${FOLDER}/Prüf Ordner")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/leer Ordner")

include(${CMAKE_CURRENT_LIST_DIR}/zelhost_in.cmake)

function(expect_file path present)
  if(present AND NOT EXISTS "${dir}/${path}")
    message(FATAL_ERROR "${path} is not there")
  elseif(NOT present AND EXISTS "${dir}/${path}")
    message(FATAL_ERROR "${path} is there")
  endif()
endfunction()

# Two scripts whose runs fail: --update refuses both, and their output kept
# as .out files by hand does not make --check pass.
file(WRITE "${dir}/fällt.zel" "int N = 1\nexpect N == 2\n")
file(WRITE "${dir}/bogus.zel" "bogus command\n")
zelhost_in(. --update fällt.zel bogus.zel)
expect("--update of failing scripts" STATUS 1
  OUT "^expected output of 0 of 2 scripts up to date, 2 not written\n$" ERR "zelhost: fällt.zel: its run failed, and its first line does not mark it as meant to fail \\(# zelhost: fails\\); fällt.out is not written, what it gave is in fällt.out.new\n  fällt.zel:2: expected 2")
expect_file(fällt.out FALSE)
expect_file(bogus.out FALSE)
file(COPY_FILE "${dir}/fällt.out.new" "${dir}/fällt.out")
file(COPY_FILE "${dir}/bogus.out.new" "${dir}/bogus.out")
zelhost_in(. --check fällt.zel bogus.zel)
expect("--check of failing scripts" STATUS 1
  OUT "bogus.zel: its run failed.*  bogus.zel:1: unknown command 'bogus'.*\n0 of 2 scripts gave their expected output\n$")
# What they gave stays beside them, though it is what their .out holds.
expect_file(fällt.out.new TRUE)
expect_file(bogus.out.new TRUE)

# A first line that only begins with the mark is no mark.
file(WRITE "${dir}/fällt.zel" "# zelhost: fails not\nint N = 1\nexpect N == 2\n")
zelhost_in(. --check fällt.zel)
expect("--check of a script whose first line only begins with the mark" STATUS 1
  OUT "^fällt.zel: its run failed, and its first line does not mark it")

# Of a long standard error, ten lines are shown, then how many more.
file(WRITE "${dir}/lang.zel" "bad1\nbad2\nbad3\nbad4\nbad5\nbad6\nbad7\nbad8\nbad9\nbad10\nbad11\nbad12\n")
zelhost_in(. --check lang.zel)
expect("--check of a script with 12 lines of standard error" STATUS 2
  OUT "its standard error:\n  lang.zel:1: [^\n]*\n.*  lang.zel:10: unknown command 'bad10'[^\n]*\n  \\.\\.\\. 2 more\n"
  ERR "^zelhost: no expected output lang.out for lang.zel; what it gave is in lang.out.new\n$")
string(REGEX MATCHALL "\n  lang.zel:" shown "${out}")
list(LENGTH shown shown)
if(NOT shown EQUAL 10)
  message(FATAL_ERROR "${shown} lines of standard error shown, not 10:\n${out}")
endif()

# Marked, the same failures are their expected output; the .out.new goes.
file(WRITE "${dir}/fällt.zel" "# zelhost: fails\nint N = 1\nexpect N == 2\n")
zelhost_in(. --update fällt.zel)
expect("--update of a script marked to fail" STATUS 0
  OUT "^--- fällt.out\n\\+\\+\\+ fällt.out.new\n@@ [^\n]*\n == fällt.zel\n\\+# zelhost: fails\n.*\nwrote fällt.out\n")
expect_file(fällt.out.new FALSE)
zelhost_in(. --check fällt.zel)
expect("--check of a script marked to fail" STATUS 0 OUT "^1 of 1 scripts gave")
# Blanks and a tab after the mark leave it the mark, as an editor may.
file(WRITE "${dir}/fällt.zel" "# zelhost: fails \t\nint N = 1\nexpect N == 2\n")
zelhost_in(. --update fällt.zel)
expect("--update of a script marked with blanks after the mark" STATUS 0 OUT "\nwrote fällt.out\n")
zelhost_in(. --check fällt.zel)
expect("--check of a script marked with blanks after the mark" STATUS 0 OUT "^1 of 1 scripts gave")
# So does a CR LF line end, as Notepad saves.
file(WRITE "${dir}/fällt.zel" "# zelhost: fails\r\nint N = 1\r\nexpect N == 2\r\n")
zelhost_in(. --update fällt.zel)
expect("--update of a script marked, with CR LF line ends" STATUS 0)

# A mark that no longer holds fails too.
file(WRITE "${dir}/fällt.zel" "# zelhost: fails\nint N = 2\nexpect N == 2\n")
zelhost_in(. --check fällt.zel)
expect("--check of a marked script that passes" STATUS 1
  OUT "^fällt.zel: its first line marks it as meant to fail \\(# zelhost: fails\\), but its run did not fail\n")
expect_file(fällt.out.new TRUE)

# No .out: status 2, and what the run gave beside the script.
file(WRITE "${dir}/neu.zel" "int N = 1\nshow N\n")
zelhost_in(. --check neu.zel)
expect("--check without a .out" STATUS 2
  ERR "^zelhost: no expected output neu.out for neu.zel \\(zelhost --update writes it\\); what it gave is in neu.out.new\n$")
expect_file(neu.out.new TRUE)

# --update writes a .out that differs (and only one), with the line ends of
# the build: CR LF from zelhost.exe.
file(WRITE "${dir}/neu.out" "stale\n")
zelhost_in(. --update neu.zel)
expect("--update of a differing .out" STATUS 0
  OUT "^--- neu.out\n\\+\\+\\+ neu.out.new\n@@ [^\n]* @@\n-stale\n\\+== neu.zel\n.*\nwrote neu.out\nexpected output of 1 of 1")
expect_file(neu.out.new FALSE)
file(READ "${dir}/neu.out" written HEX)
if(EMULATOR)
  set(ends "0d0a")
  set(other "[^d]0a")
else()
  set(ends "0a")
  set(other "0d0a")
endif()
if(NOT written MATCHES "^3d3d206e65752e7a656c${ends}" OR written MATCHES "${other}")
  message(FATAL_ERROR "neu.out is not written with the line ends ${ends}: ${written}")
endif()
zelhost_in(. --update neu.zel)
expect("--update of a .out up to date" STATUS 0 OUT "^expected output of 1 of 1")

# Refused before any script runs, without the usage text.
zelhost_in(. --check "leer Ordner")
expect("--check of a folder without scripts" STATUS 2 OUT "^$"
  ERR "^zelhost: no scripts \\(\\*.zel\\) in leer Ordner\n$")
zelhost_in(. -e "int Q = 1" --check neu.zel)
expect("-e with --check" STATUS 2 ERR "^zelhost: -e cannot go with --check or --update")
# Every refusal that applies is said, not only the last, then the usage.
zelhost_in(. --check --update)
expect("--check --update without a script" STATUS 2 OUT "^$"
  ERR "^zelhost: --check and --update together\nzelhost: --check or --update without a script\nusage: ")
zelhost_in(. -e "int Q = 1" --update - neu.zel)
expect("-e and standard input with --update" STATUS 2 OUT "^$"
  ERR "^zelhost: standard input with --check or --update\nzelhost: -e cannot go with --check or --update[^\n]*\nusage: ")

# A run whose every line differs from its .out, 65,536 and 200,000 lines
# long: --check shows a diff cut at its cap and fails the script (status 1),
# in the 32-bit build too, where the size of a diff once wrapped and crashed.
#
#   -DSHELL=program -DEMULATOR=a|b -DFOLDER=dir
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(dir "${FOLDER}/long diff")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")

foreach(lines 65536 200000)
  string(REPEAT "text T = \"k\"\n" ${lines} script)
  string(REPEAT "other\n" ${lines} expected)
  file(WRITE "${dir}/long.zel" "${script}")
  file(WRITE "${dir}/long.out" "${expected}")
  execute_process(COMMAND ${emulator} "${SHELL}" --check long.zel WORKING_DIRECTORY "${dir}"
    INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(REPLACE "\r" "" out "${out}")
  set(diff "long.zel: its output differs from long.out:\n--- long.out\n\\+\\+\\+ long.out.new\n")
  set(hunk "@@ -1,${lines} \\+1,[0-9]+ @@\n-other\n")
  set(more "\n\\.\\.\\. [0-9]+ more lines of the diff\nlong.zel: what it gave is in long.out.new\n")
  if(NOT status EQUAL 1 OR NOT out MATCHES "^${diff}${hunk}.*${more}0 of 1 scripts gave")
    string(SUBSTRING "${out}" 0 2000 shown)
    message(FATAL_ERROR "${lines} lines: status ${status}\n${shown}\nstandard error:\n${err}")
  endif()
endforeach()

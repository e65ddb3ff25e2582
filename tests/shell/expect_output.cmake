# Runs zelhost on a script and holds everything it prints (standard output,
# standard error, exit status; CRs stripped) to a file of expected output.
# Both builds hold their own shell to the same files, which makes this the
# test that the native and the Win32 build behave alike.
#
#   -DSHELL=program -DWORKDIR=dir -DARGS=a|b -DEXPECTED=file -DACTUAL=file
#   [-DEMULATOR=a|b] [-DINPUT=file for stdin] [-DMAKE=program|args to run first]
#
# ZEL_UPDATE_EXPECTED=1 in the environment rewrites the expected file from a
# native run instead of comparing.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")

if(MAKE)
  string(REPLACE "|" ";" make "${MAKE}")
  execute_process(COMMAND ${emulator} ${make} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "could not make the script: ${MAKE} gave ${made}")
  endif()
endif()

if(NOT INPUT)
  set(INPUT /dev/null)
endif()
execute_process(COMMAND ${emulator} "${SHELL}" ${args}
  WORKING_DIRECTORY "${WORKDIR}"
  INPUT_FILE "${INPUT}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
set(actual "${out}--- standard error\n${err}--- exit status ${status}\n")
string(REPLACE "\r" "" actual "${actual}")

if("$ENV{ZEL_UPDATE_EXPECTED}" STREQUAL "1")
  if(EMULATOR)
    message(FATAL_ERROR "expected output comes from the native shell only")
  endif()
  file(WRITE "${EXPECTED}" "${actual}")
  message(STATUS "wrote ${EXPECTED}")
  return()
endif()

if(NOT EXISTS "${EXPECTED}")
  file(WRITE "${ACTUAL}" "${actual}")
  message(FATAL_ERROR "no expected output ${EXPECTED} yet; this run's is in ${ACTUAL}. "
    "Write it with ZEL_UPDATE_EXPECTED=1 ctest --preset native -R shell_output")
endif()
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  file(WRITE "${ACTUAL}" "${actual}")
  execute_process(COMMAND diff -u "${EXPECTED}" "${ACTUAL}" OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 4000 difference)
  message(FATAL_ERROR "output differs from ${EXPECTED} (all of it in ${ACTUAL}):\n${difference}")
endif()

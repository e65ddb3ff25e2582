# Runs zelhost on a script and holds everything it prints (standard output,
# standard error, exit status; CRs stripped) to a file of expected output.
# Both builds hold their own shell to the same files, which makes this the
# test that the native and the Win32 build behave alike.
#
#   -DSHELL=program -DWORKDIR=dir -DARGS=a|b -DEXPECTED=file -DACTUAL=file
#   [-DEMULATOR=a|b] [-DINPUT=file for stdin] [-DMAKE=program|args to run first]
#   [-DMASK=regex] [-DMASK_AS=text]
#
# MASK stands for what one build prints and the other cannot (a signal name
# or an exception code, a code address): it must match, and is compared as
# MASK_AS. EXPECTED_TEXT in place of EXPECTED compares with that text.
#
# ZEL_UPDATE_EXPECTED=1 in the environment rewrites the expected file from a
# native run instead of comparing.
#
# CHECK=script in place of EXPECTED runs zelhost --check on it instead, so
# that the project's golden files go through the comparison users have;
# EXPECTED, if given as well, is copied beside a script made in the build.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")

if(MAKE)
  string(REPLACE "|" ";" make "${MAKE}")
  execute_process(COMMAND ${emulator} ${make} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "could not make the script: ${MAKE} gave ${made}")
  endif()
endif()

if(CHECK)
  string(REGEX REPLACE "\\.zel$" ".out" beside "${WORKDIR}/${CHECK}")
  set(mode --check)
  if("$ENV{ZEL_UPDATE_EXPECTED}" STREQUAL "1")
    if(EMULATOR)
      message(FATAL_ERROR "expected output comes from the native shell only")
    endif()
    set(mode --update)
  elseif(EXPECTED)
    file(COPY_FILE "${EXPECTED}" "${beside}")
  endif()
  execute_process(COMMAND ${emulator} "${SHELL}" ${args} ${mode} "${CHECK}"
    WORKING_DIRECTORY "${WORKDIR}" INPUT_FILE /dev/null RESULT_VARIABLE status
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zelhost ${mode} ${CHECK} gave status ${status}:\n${out}${err}")
  endif()
  if(mode STREQUAL "--update" AND EXPECTED)
    file(COPY_FILE "${beside}" "${EXPECTED}" ONLY_IF_DIFFERENT)
  endif()
  message(STATUS "${out}")
  return()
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
if(MASK)
  if(NOT actual MATCHES "${MASK}")
    message(FATAL_ERROR "the output does not hold '${MASK}':\n${actual}")
  endif()
  string(REGEX REPLACE "${MASK}" "${MASK_AS}" actual "${actual}")
endif()
if(DEFINED EXPECTED_TEXT)
  string(REPLACE "\\n" "\n" EXPECTED_TEXT "${EXPECTED_TEXT}")
  if(NOT actual STREQUAL EXPECTED_TEXT)
    message(FATAL_ERROR "expected:\n${EXPECTED_TEXT}\ngot:\n${actual}")
  endif()
  return()
endif()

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

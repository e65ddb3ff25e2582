# Runs zelhost on a script and holds everything it prints (standard output,
# standard error, exit status; CRs stripped) to a file of expected output.
# Both builds hold their own shell to the same files, which makes this the
# test that the native and the Win32 build behave alike.
#
#   -DSHELL=program -DGOLDEN=program -DWORKDIR=dir -DARGS=a|b -DEXPECTED=file -DACTUAL=file
#   [-DEMULATOR=a|b] [-DINPUT=file for stdin] [-DMAKE=program|args to run first]
#   [-DMASK=regex] [-DMASK_AS=text]
#
# MASK stands for what one build prints and the other cannot (a signal name
# or an exception code, a code address): it must match, and is compared as
# MASK_AS. EXPECTED_TEXT in place of EXPECTED compares with that text (for
# names.cmake, whose runs change the files they are checked against).
#
# The comparison is golden_file's (-DGOLDEN=program), the one zelhost --check
# makes. ZEL_UPDATE_EXPECTED=1 in the environment rewrites the expected file
# from a native run instead of comparing, as zelhost --update does.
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

# The expected file is held to, or written from, this run by golden_file,
# which compares as zelhost --check does and leaves a differing run's output
# beside the expected file as NAME.out.new.
file(WRITE "${ACTUAL}" "${actual}")
get_filename_component(name "${EXPECTED}" NAME_WE)
if("$ENV{ZEL_UPDATE_EXPECTED}" STREQUAL "1")
  if(EMULATOR)
    message(FATAL_ERROR "expected output comes from the native shell only")
  endif()
  execute_process(COMMAND "${GOLDEN}" --update "${name}" "${EXPECTED}" "${ACTUAL}"
    RESULT_VARIABLE held OUTPUT_VARIABLE report ERROR_VARIABLE report)
else()
  execute_process(COMMAND ${emulator} "${GOLDEN}" "${name}" "${EXPECTED}" "${ACTUAL}"
    RESULT_VARIABLE held OUTPUT_VARIABLE report ERROR_VARIABLE report)
endif()
if(NOT held EQUAL 0)
  message(FATAL_ERROR "${report}(golden_file gave ${held}; write the expected files anew with "
    "ZEL_UPDATE_EXPECTED=1 ctest --preset native -R shell_output)")
endif()
message(STATUS "${report}")

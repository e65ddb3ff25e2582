# The --check tests' way to run zelhost and judge what a user would see.
# The includer sets SHELL, emulator (a list) and dir, the test's folder.

# zelhost ARGS... in folder (relative to dir): output, standard error, status.
function(zelhost_in folder)
  execute_process(COMMAND ${emulator} "${SHELL}" ${ARGN} WORKING_DIRECTORY "${dir}/${folder}"
    INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
  list(JOIN ARGN " " ran)
  set(ran "${ran}" PARENT_SCOPE)
endfunction()

# expect(what STATUS want [OUT regex] [ERR regex]) after zelhost_in().
function(expect what)
  cmake_parse_arguments(PARSE_ARGV 1 want "" "STATUS;OUT;ERR" "")
  set(seen "zelhost ${ran}: status ${status}\nstandard output:\n${out}\nstandard error:\n${err}")
  if(NOT status EQUAL want_STATUS)
    message(FATAL_ERROR "${what}: status ${status}, not ${want_STATUS}\n${seen}")
  endif()
  if(DEFINED want_OUT AND NOT out MATCHES "${want_OUT}")
    message(FATAL_ERROR "${what}: standard output does not hold '${want_OUT}'\n${seen}")
  endif()
  if(DEFINED want_ERR AND NOT err MATCHES "${want_ERR}")
    message(FATAL_ERROR "${what}: standard error does not hold '${want_ERR}'\n${seen}")
  endif()
endfunction()

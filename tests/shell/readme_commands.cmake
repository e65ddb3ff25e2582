# The README's table of commands says what zelhost's help says: the same
# commands, as written, in the same order, with the same words; and its
# table of notes what help notes says.
#
#   -DSHELL=program -DREADME=file [-DEMULATOR=a|b]
string(REPLACE "|" ";" emulator "${EMULATOR}")
# Each line one list element: the marks a CMake list gives meaning to are
# stood in for while the lines are compared.
macro(to_lines text lines)
  string(REPLACE "\r" "" ${text} "${${text}}")
  string(REPLACE ";" "<semicolon>" ${text} "${${text}}")
  string(REPLACE "[" "<open>" ${text} "${${text}}")
  string(REPLACE "]" "<close>" ${text} "${${text}}")
  string(REPLACE "\\" "<backslash>" ${text} "${${text}}")
  string(REPLACE "\n" ";" ${lines} "${${text}}")
endmacro()

file(READ "${README}" readme_text)
to_lines(readme_text readme)

# compare(SECTION COMMAND): the table under "### SECTION" and what COMMAND
# prints, a row for each of its lines of help.
function(compare section command)
  execute_process(COMMAND ${emulator} "${SHELL}" -e "${command}"
    OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zelhost -e '${command}' gave status ${status}")
  endif()
  to_lines(help help_lines)
  set(from_help "")
  foreach(line IN LISTS help_lines)
    if(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
      string(APPEND from_help "${CMAKE_MATCH_1} | ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  set(from_readme "")
  set(in_table FALSE)
  foreach(line IN LISTS readme)
    if(line STREQUAL "### ${section}")
      set(in_table TRUE)
    elseif(in_table AND line MATCHES "^### ")
      break()
    elseif(in_table AND line MATCHES "^\\| `(.*)` \\| (.*) \\|$")
      string(APPEND from_readme "${CMAKE_MATCH_1} | ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  if(from_help STREQUAL "" OR NOT from_help STREQUAL from_readme)
    message(FATAL_ERROR "the README's ${section} differ from ${command}.\n${command}:\n${from_help}\nREADME:\n${from_readme}")
  endif()
endfunction()

compare(Commands help)
compare(Notes "help notes")

# The README's table of commands says what zelhost's help says: the same
# commands, as written, in the same order, with the same words.
#
#   -DSHELL=program -DREADME=file [-DEMULATOR=a|b]
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${SHELL}" -e help
  OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zelhost -e help gave status ${status}")
endif()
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
to_lines(help help_lines)
set(from_help "")
foreach(line IN LISTS help_lines)
  if(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
    string(APPEND from_help "${CMAKE_MATCH_1} | ${CMAKE_MATCH_2}\n")
  endif()
endforeach()

file(READ "${README}" readme_text)
to_lines(readme_text readme)
set(from_readme "")
set(in_table FALSE)
foreach(line IN LISTS readme)
  if(line STREQUAL "### Commands")
    set(in_table TRUE)
  elseif(in_table AND line MATCHES "^### ")
    break()
  elseif(in_table AND line MATCHES "^\\| `(.*)` \\| (.*) \\|$")
    string(APPEND from_readme "${CMAKE_MATCH_1} | ${CMAKE_MATCH_2}\n")
  endif()
endforeach()

if(from_help STREQUAL "" OR NOT from_help STREQUAL from_readme)
  message(FATAL_ERROR "the README's commands differ from help.\nhelp:\n${from_help}\nREADME:\n${from_readme}")
endif()

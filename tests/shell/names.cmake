# Names beyond ASCII, as a European Windows user has them: in a folder
# "Käse Test", a script named on the command line, a file it reads, a
# plug-in given by path, and messages naming files that are not there. The
# Win32 build must open them all through the wide API, as Linux does.
#
#   -DSHELL=program -DEMULATOR=a|b -DPLUGIN=file -DFOLDER=dir -DACTUAL=file
#   [-DWITHOUT_CODE_PAGE=without_code_page.py]
#
# With WITHOUT_CODE_PAGE, through a copy of SHELL beside it whose manifest
# lacks the UTF-8 code page, as Windows before 10 version 1903 reads it:
# there only the wide API opens these names.
if(WITHOUT_CODE_PAGE)
  get_filename_component(shell_dir "${SHELL}" DIRECTORY)
  set(copy "${shell_dir}/zelhost_without_code_page.exe")
  execute_process(COMMAND python3 "${WITHOUT_CODE_PAGE}" "${SHELL}" "${copy}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot copy ${SHELL} without its code page")
  endif()
  set(SHELL "${copy}")
endif()
set(WORKDIR "${FOLDER}/Käse Test")
file(REMOVE_RECURSE "${WORKDIR}")
get_filename_component(extension "${PLUGIN}" LAST_EXT)
file(MAKE_DIRECTORY "${WORKDIR}/Plug-ins Ü")
file(COPY_FILE "${PLUGIN}" "${WORKDIR}/Plug-ins Ü/zeltëxt${extension}")
file(WRITE "${WORKDIR}/Łódź.zel" "text CITY = \"Łódź\"\nread \"prüfung 1.zel\"\nread \"fehlt ü.zel\"\nexpect N == 3\n")
file(WRITE "${WORKDIR}/prüfung 1.zel" "int N = 3\n")
file(WRITE "${WORKDIR}/Łódź.out" "== Łódź.zel\n> text CITY = \"Łódź\"\n> read \"prüfung 1.zel\"\n> int N = 3\n"
  "> read \"fehlt ü.zel\"\n> expect N == 3\n\n--- standard error\n"
  "Łódź.zel:3: cannot open fehlt ü.zel: No such file or directory\n--- exit status 1\n")
set(ARGS "--plugin|Plug-ins Ü/zeltëxt${extension}|Łódź.zel|Nö.zel")
file(READ "${WORKDIR}/Łódź.out" EXPECTED_TEXT)
string(REPLACE "--- exit status 1" "zelhost: cannot open Nö.zel: No such file or directory\n--- exit status 2"
  EXPECTED_TEXT "${EXPECTED_TEXT}")
string(REPLACE "\n" "\\n" EXPECTED_TEXT "${EXPECTED_TEXT}")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

# The same script through --check, against the file beside it.
set(ARGS "--plugin|Plug-ins Ü/zeltëxt${extension}|--check|Łódź.zel")
set(EXPECTED_TEXT "1 of 1 scripts gave their expected output\\n--- standard error\\n--- exit status 0\\n")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

# One line of the expected file changed by hand: status 1, and both sides of
# the first line that differs, with its number.
file(READ "${WORKDIR}/Łódź.out" expected)
string(REPLACE "> int N = 3" "> int N = 4" expected "${expected}")
file(WRITE "${WORKDIR}/Łódź.out" "${expected}")
string(CONCAT EXPECTED_TEXT "Łódź.zel: its output differs from Łódź.out at line 4:\\n"
  "  expected: > int N = 4\\n  got:      > int N = 3\\n"
  "0 of 1 scripts gave their expected output\\n--- standard error\\n--- exit status 1\\n")

include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

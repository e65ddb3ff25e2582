# Names beyond ASCII, as a European Windows user has them: in a folder
# "Käse Test", a script named on the command line, a file it reads, a
# plug-in given by path, and messages naming files that are not there. The
# Win32 build must open them all through the wide API, as Linux does. The
# script's read is taken from its own folder, so --check gives one verdict
# from that folder, from its parent and from the root.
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
  # A copy that kept its code page would prove nothing.
  get_filename_component(scripts "${CMAKE_CURRENT_LIST_DIR}/../../scripts" ABSOLUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PYTHONPATH=${scripts}" /usr/bin/python3 -m releasecheck
    pe.lacks_code_page "${copy}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${copy} is no copy that lacks the code page alone (above)")
  endif()
  set(SHELL "${copy}")
endif()
set(WORKDIR "${FOLDER}/Käse Test")
file(REMOVE_RECURSE "${WORKDIR}")
get_filename_component(extension "${PLUGIN}" LAST_EXT)
file(MAKE_DIRECTORY "${WORKDIR}/Plug-ins Ü")
file(COPY_FILE "${PLUGIN}" "${WORKDIR}/Plug-ins Ü/zeltëxt${extension}")
file(WRITE "${WORKDIR}/Łódź.zel" "# zelhost: fails\ntext CITY = \"Łódź\"\nread \"prüfung 1.zel\"\n"
  "read \"fehlt ü.zel\"\nexpect N == 3\n")
file(WRITE "${WORKDIR}/prüfung 1.zel" "int N = 3\n")
file(WRITE "${WORKDIR}/Łódź.out" "== Łódź.zel\n# zelhost: fails\n> text CITY = \"Łódź\"\n"
  "> read \"prüfung 1.zel\"\n> int N = 3\n> read \"fehlt ü.zel\"\n> expect N == 3\n\n"
  "--- standard error\nŁódź.zel:4: cannot open fehlt ü.zel: No such file or directory\n"
  "--- exit status 1\n")
set(ARGS "--plugin|Plug-ins Ü/zeltëxt${extension}|Łódź.zel|Nö.zel")
file(READ "${WORKDIR}/Łódź.out" EXPECTED_TEXT)
string(REPLACE "--- exit status 1" "zelhost: cannot open Nö.zel: No such file or directory\n--- exit status 2"
  EXPECTED_TEXT "${EXPECTED_TEXT}")
string(REPLACE "\n" "\\n" EXPECTED_TEXT "${EXPECTED_TEXT}")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

# The same script through --check, against the file beside it, from its
# folder, its parent and the root.
set(passed "1 of 1 scripts gave their expected output\\n--- standard error\\n--- exit status 0\\n")
set(ARGS "--plugin|Plug-ins Ü/zeltëxt${extension}|--check|Łódź.zel")
set(EXPECTED_TEXT "${passed}")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)
set(home "${WORKDIR}")
set(WORKDIR "${FOLDER}")
set(ARGS "--check|Käse Test/Łódź.zel")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)
set(WORKDIR /)
set(ARGS "--check|${home}/Łódź.zel")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)
set(WORKDIR "${home}")

# On Win32 zelhost expands the wildcards itself, over the wide names and
# ignoring case, as Windows names do: of every letter, not ASCII alone.
if(EMULATOR)
  set(EXPECTED_TEXT "${passed}")
  set(WORKDIR "${FOLDER}")
  foreach(pattern "KÄSE TEST\\Ł?D?.ZEL" "käse test\\ł?dź.ZEL" "KÄSE TEST\\ŁÓDŹ.z?l")
    set(ARGS "--check|${pattern}")
    include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)
  endforeach()
  set(WORKDIR "${home}")
endif()

# One line of the expected file changed by hand: status 1, a diff naming both
# sides, and what the run gave beside the script.
file(READ "${WORKDIR}/Łódź.out" expected)
string(REPLACE "> int N = 3" "> int N = 4" expected "${expected}")
file(WRITE "${WORKDIR}/Łódź.out" "${expected}")
set(ARGS "--check|Łódź.zel")
string(CONCAT EXPECTED_TEXT "Łódź.zel: its output differs from Łódź.out:\\n"
  "--- Łódź.out\\n+++ Łódź.out.new\\n@@ -2,7 +2,7 @@\\n # zelhost: fails\\n"
  " > text CITY = \"Łódź\"\\n > read \"prüfung 1.zel\"\\n-> int N = 4\\n+> int N = 3\\n"
  " > read \"fehlt ü.zel\"\\n > expect N == 3\\n \\n"
  "Łódź.zel: what it gave is in Łódź.out.new\\n"
  "0 of 1 scripts gave their expected output\\n--- standard error\\n--- exit status 1\\n")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)
file(READ "${WORKDIR}/Łódź.out.new" got)
if(NOT got MATCHES "> int N = 3")
  message(FATAL_ERROR "Łódź.out.new does not hold what the run gave:\n${got}")
endif()

# The .out mended: the script passes, and what it gave before is gone.
string(REPLACE "> int N = 4" "> int N = 3" expected "${expected}")
file(WRITE "${WORKDIR}/Łódź.out" "${expected}")
set(EXPECTED_TEXT "${passed}")
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)
if(EXISTS "${WORKDIR}/Łódź.out.new")
  message(FATAL_ERROR "Łódź.out.new is left after the script passed")
endif()

"""No test may depend on where the checkout lies. The shell's tests are those
that meet its path (they print paths, type them at a terminal, name FIFOs
and sockets, run Wine in a prefix under the build): this copies the tree to
a folder over 200 characters deep, with blanks, commas and letters beyond
ASCII in its names, as a CI runner's workspace or a "My Projects" folder
can be (a comma splits what -Wl, and -Wa, pass on), and builds and runs
them there, natively and under Wine."""
import os
import shutil
import subprocess
import tempfile

import pytest
from steps import sh

LOGS = "build/deep-path"
# The comma takes a word's place: from 205 characters on, the Win32 tests'
# deepest working folder passes the 260 (MAX_PATH) Wine starts a program in.
FOLDERS = ("My Projects", "Käse Ünterordner für die Überprüfung der Pfade",
           "Ärger mit Leerzeichen, Umlauten öäü", "noch eine Ebene tiefer ÄÖÜ ß",
           "zeltext – die Prüfung im tiefen Ordner")


def deep_under(top):
    deep = os.path.join(top, *FOLDERS)
    while len(deep) < 200:
        deep = os.path.join(deep, "Ordner ü")
    return deep


@pytest.fixture(scope="module")
def deep():
    """What a fresh clone would hold, as it is now in the working tree, copied
    outside the checkout, so that the depth is the same wherever it lies."""
    shutil.rmtree(LOGS, ignore_errors=True)
    os.makedirs(LOGS)
    top = subprocess.run(["mktemp", "-d", os.path.join(tempfile.gettempdir(), "zel-deep-XXXXXX")],
                         capture_output=True, text=True, check=True).stdout.strip()
    folder = deep_under(top)
    sh('mkdir -p "$1" && tree_files | tar -cf - -T - | tar -xf - -C "$1"', folder, log=f"{LOGS}/copy.log")
    with open(f"{LOGS}/folder.txt", "w", encoding="utf-8") as f:
        f.write(folder + "\n")
    yield folder
    shutil.rmtree(top)


# The shell's GoogleTest suites, left unbuilt, meet no path.
@pytest.mark.parametrize("preset, step", [
    pytest.param("native", "the native shell's tests at a path of {} characters",
                 marks=pytest.mark.step("the native shell's tests")),
    pytest.param("win32", "the Win32 shell's tests there, under Wine",
                 marks=pytest.mark.step("the Win32 shell's tests")),
])
def test_the_shells_tests_pass_deep_down(deep, preset, step, record_property):
    record_property("line", step.format(len(deep)))
    sh('build "$1" shell_test_programs && ctest --preset "$1" -R "^shell_" -E "_NOT_BUILT$" -j "$jobs"', preset,
       log=f"{LOGS}/{step.format(len(deep))}.log", cwd=deep)

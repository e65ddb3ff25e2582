"""make test's own machinery, whose exit status is CI's verdict: the
Makefile's recipe fails when an area did, a suite counts what ctest's
report says, and a suite that does not build counts as failed."""
import os
import shutil
import sys
import subprocess

import pytest
from scratch import write

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
MACHINERY = ("Makefile", "scripts/common.sh", "scripts/run-suite.sh", "scripts/summary.sh", "scripts/summary.py",
             "scripts/ctest_counts.py")
# The other areas' scripts and the names their stand-ins append to the
# tally; each takes the tally last.
AREAS = {"deep-path-check": "deep-path", "release-check": "release", "fuzz": "fuzz", "lint": "lint"}


def report(*statuses):
    """A ctest JUnit report of tests of STATUSES ("run", "fail", "notrun:
    MESSAGE" for a test skipped with MESSAGE)."""
    cases = []
    for i, status in enumerate(statuses):
        status, _, message = status.partition(": ")
        skipped = f'<skipped message="{message}"/>' if status == "notrun" else ""
        cases.append(f'<testcase name="t{i}" classname="t{i}" status="{status}">{skipped}</testcase>')
    return f'<?xml version="1.0"?>\n<testsuite tests="{len(statuses)}">{"".join(cases)}</testsuite>\n'


@pytest.fixture
def tree(odd):
    """A copy of make test's machinery, with stand-ins first on PATH for
    cmake and for ctest, which writes the report CTEST_REPORT holds and
    exits with CTEST_EXIT; and stand-ins for the other areas, which append
    "NAME 1 0" to the tally, or AREA_SAYS (if any) and fail for the area
    AREA_FAILS names."""
    for name in MACHINERY:
        (odd / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(os.path.join(TOP, name), odd / name)
    os.chmod(write(odd / "scripts/install-deps.sh", "#!/bin/sh\n"), 0o755)
    for script, area in AREAS.items():
        os.chmod(write(odd / "scripts" / f"{script}.sh", f"""#!/bin/sh
eval "tally=\\${{$#}}"
[ "$AREA_FAILS" != {area} ] || {{ [ -z "$AREA_SAYS" ] || echo "$AREA_SAYS" >>"$tally"; exit 1; }}
echo "{area} 1 0" >>"$tally"
"""), 0o755)
    os.chmod(write(odd / "bin/cmake", '#!/bin/sh\nexit "${CMAKE_EXIT:-0}"\n'), 0o755)
    os.chmod(write(odd / "bin/ctest", """#!/bin/sh
while [ $# -gt 0 ]; do [ "$1" != --output-junit ] || out=$2; shift; done
[ -z "$CTEST_REPORT" ] || printf '%s' "$CTEST_REPORT" >"$out"
exit "${CTEST_EXIT:-0}"
"""), 0o755)
    return odd


def sh(tree, *command, **env):
    return subprocess.run(command, cwd=tree, capture_output=True, text=True,
                          env={**os.environ, "PATH": f"{tree}/bin:{os.environ['PATH']}", **env})


@pytest.mark.parametrize("env, status, total", [
    ({"CTEST_REPORT": report("run", "run")}, 0, "total: 12 passed, 0 failed"),
    ({"CTEST_REPORT": report("run", "fail"), "CTEST_EXIT": "8"}, 2, "total: 8 passed, 4 failed"),
    ({"CMAKE_EXIT": "1"}, 2, "total: 4 passed, 4 failed"),
    ({"CTEST_REPORT": report("run", "run"), "AREA_FAILS": "release", "AREA_SAYS": "release 200 1"}, 2,
     "total: 211 passed, 1 failed"),
    # An area that ends before it counts: pytest that cannot start, say.
    ({"CTEST_REPORT": report("run", "run"), "AREA_FAILS": "release", "AREA_SAYS": ""}, 2,
     "total: 11 passed, 1 failed"),
])
def test_make_test_fails_when_an_area_failed(tree, env, status, total):
    """The Makefile's own recipe over four stand-in suites and the other
    areas: its status is the summary's, whatever each area's was, and an
    area without its count is one failed."""
    done = sh(tree, "make", "-s", "test", **env)
    assert done.stdout.splitlines()[-1].startswith(total), done.stdout
    assert done.returncode == status, done.stdout + done.stderr


def test_a_suite_that_does_not_build_counts_as_failed(tree):
    done = sh(tree, "sh", "scripts/run-suite.sh", "native", "tally", CMAKE_EXIT="1")
    assert done.returncode != 0
    assert done.stdout.startswith("native: build failed in ")
    assert (tree / "tally").read_text() == "native 0 1\n"


@pytest.mark.parametrize("ctest_report, ctest_exit, status, tally", [
    (report(*["run"] * 7), 0, 0, "native 7 0\n"),
    (report(*["run"] * 9, "fail"), 8, 1, "native 9 1\n"),
    # As ctest's own summary counts them: a test that skipped itself as
    # passed, one whose program is missing as failed, a disabled one not.
    (report("run", "notrun: SKIP_RETURN_CODE=77", "disabled"), 0, 0, "native 2 0\n"),
    (report("run", "notrun: Unable to find executable"), 8, 1, "native 1 1\n"),
    (report(), 8, 1, "native 0 1\n"),
    ("", 8, 1, "native 0 1\n"),
    ("<testsuite", 8, 1, "native 0 1\n"),
    # A ctest that fails whatever its report says.
    (report("run"), 1, 1, "native 1 1\n"),
])
def test_a_suite_counts_what_ctests_report_says(tree, ctest_report, ctest_exit, status, tally):
    done = sh(tree, "sh", "scripts/run-suite.sh", "native", "tally", CTEST_REPORT=ctest_report,
              CTEST_EXIT=str(ctest_exit))
    assert (done.returncode != 0) == bool(status)
    assert (tree / "tally").read_text() == tally


@pytest.mark.parametrize("tally, status, total", [
    ("native 7 0\nrelease 118 0\n", 0, "total: 125 passed, 0 failed"),
    ("native 7 0\nrelease 117 1\n", 1, "total: 124 passed, 1 failed"),
    ("native 0 1\n", 1, "total: 0 passed, 1 failed"),
    ("", 1, "total:  passed,  failed"),
])
def test_the_summary_fails_when_an_area_failed(tree, tally, status, total):
    write(tree / "tally", tally)
    done = sh(tree, "sh", "scripts/summary.sh", "tally")
    assert done.returncode == status
    assert done.stdout.splitlines()[-1] == total


@pytest.mark.parametrize("tests, lines, tally", [
    ("""
@pytest.mark.step("one")
def test_one():
    pass

@pytest.mark.step("two")
@pytest.mark.parametrize("n", [1, 2])
def test_two(n, record_property):
    record_property("line", "two, said longer")
    assert n == 1, "what two said"
""", ["x: one", "x: two, said longer FAILED", "--- test_area.py::test_two[2] (call)"], "x 2 1\n"),
    ("", [], "x 0 1\n"),
    ("import no_such_module\n", [], "x 0 1\n"),
], ids=["steps", "none collected", "collection error"])
def test_an_area_prints_a_line_a_step_and_tallies_pytests_counts(odd, tests, lines, tally):
    """make test's view of an area's pytest session: its steps' lines, in
    order, a failing step's with why, and the counts, a session that fails
    with no test failing counted as one failed."""
    write(odd / "test_area.py", "import pytest\n" + tests)
    write(odd / "pytest.ini", "[pytest]\n")  # not the tree's, whatever folder odd lies in
    done = subprocess.run([sys.executable, "-m", "pytest", "-p", "steps", "-q", "--tb=no", "-p", "no:cacheprovider",
                           "test_area.py"], cwd=odd, capture_output=True, text=True,
                          env={**os.environ, "PYTHONPATH": os.path.join(TOP, "scripts"), "MAKE_TEST_AREA": "x",
                               "MAKE_TEST_TALLY": str(odd / "tally")})
    said = [line for line in done.stdout.splitlines() if line in lines]
    assert said == lines, done.stdout
    assert "what two said" in done.stdout or not lines
    assert (odd / "tally").read_text() == tally

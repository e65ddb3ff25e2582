"""make test's own machinery, whose exit status is CI's verdict: the
summary fails when an area did, and a suite that does not build counts as
failed."""
import os
import shutil
import subprocess

import pytest
from conftest import write

SCRIPTS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@pytest.fixture
def tree(odd):
    """A copy of the scripts, with cmake and ctest stand-ins first on PATH
    that do what the environment variables CMAKE_EXIT and CTEST_SAYS say."""
    (odd / "scripts").mkdir()
    for name in ("common.sh", "run-suite.sh", "summary.sh"):
        shutil.copy(os.path.join(SCRIPTS, name), odd / "scripts" / name)
    for tool, body in (("cmake", 'exit "${CMAKE_EXIT:-0}"'), ("ctest", 'printf "%b\\n" "$CTEST_SAYS"')):
        os.chmod(write(odd / "bin" / tool, f"#!/bin/sh\necho {tool} \"$@\" >&2\n{body}\n"), 0o755)
    return odd


def sh(tree, *command, **env):
    return subprocess.run(["sh", *command], cwd=tree, capture_output=True, text=True,
                          env={**os.environ, "PATH": f"{tree}/bin:{os.environ['PATH']}", **env})


def test_a_suite_that_does_not_build_counts_as_failed(tree):
    done = sh(tree, "scripts/run-suite.sh", "native", "tally", CMAKE_EXIT="1")
    assert done.returncode != 0
    assert done.stdout.startswith("native: build failed in ")
    assert (tree / "tally").read_text() == "native 0 1\n"


@pytest.mark.parametrize("says, status, tally", [
    ("100% tests passed, 0 tests failed out of 7", 0, "native 7 0\n"),
    ("90% tests passed, 1 test failed out of 10", 1, "native 9 1\n"),
    ("No tests were found!!!", 1, "native 0 1\n"),
])
def test_a_suite_counts_what_ctest_says(tree, says, status, tally):
    done = sh(tree, "scripts/run-suite.sh", "native", "tally", CTEST_SAYS=says)
    assert (done.returncode != 0) == bool(status)
    assert (tree / "tally").read_text() == tally


@pytest.mark.parametrize("tally, status, total", [
    ("native 7 0\nrelease 18 0\npytest 100 0\n", 0, "total: 125 passed, 0 failed"),
    ("native 7 0\nrelease 17 1\npytest 100 0\n", 1, "total: 124 passed, 1 failed"),
    ("native 0 1\n", 1, "total: 0 passed, 1 failed"),
    ("", 1, "total:  passed,  failed"),
])
def test_the_summary_fails_when_an_area_failed(tree, tally, status, total):
    write(tree / "tally", tally)
    done = sh(tree, "scripts/summary.sh", "tally")
    assert done.returncode == status
    assert done.stdout.splitlines()[-1] == total

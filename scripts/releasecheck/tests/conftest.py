# The cases import the checks as the scripts run them: releasecheck from
# scripts/, whichever folder pytest starts in. With ZEL_PYTEST_TALLY, the
# run appends "pytest PASSED FAILED" to that file for make test's summary.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def pytest_terminal_summary(terminalreporter):
    tally = os.environ.get("ZEL_PYTEST_TALLY")
    if tally:
        stats = terminalreporter.stats
        failed = len(stats.get("failed", [])) + len(stats.get("error", []))
        with open(tally, "a", encoding="utf-8") as f:
            f.write(f"pytest {len(stats.get('passed', []))} {failed}\n")


import subprocess  # noqa: E402

import pytest  # noqa: E402

# A name with a blank and letters beyond ASCII, as a user's folders have them.
ODD = "Prüf Ordner é"


@pytest.fixture
def odd(tmp_path):
    """A folder whose path has a blank and letters beyond ASCII."""
    folder = tmp_path / ODD
    folder.mkdir()
    return folder


def run(*command, **options):
    return subprocess.run([str(c) for c in command], check=True, capture_output=True, **options)


def write(path, text, mode="w"):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, mode) as f:
        f.write(text)
    return str(path)

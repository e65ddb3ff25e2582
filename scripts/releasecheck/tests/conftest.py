import pytest

import found
from scratch import ODD


@pytest.fixture
def odd(tmp_path):
    """A folder whose path has a blank and letters beyond ASCII."""
    folder = tmp_path / ODD
    folder.mkdir()
    return folder


@pytest.fixture(scope="session", autouse=True)
def recorder():
    """What each check found in the cases (found.py)."""
    seen = found.Recorder()
    seen.wrap(found.checks())
    yield seen
    seen.unwrap()


LAST = "test_checks_find_faults.py"


def pytest_collection_modifyitems(items):
    """The cases' own tally of what each check found runs after every case."""
    last = [item for item in items if item.path.name == LAST]
    rest = [item for item in items if item.path.name != LAST]
    cases = [i for i, item in enumerate(rest) if last and item.path.parent == last[0].path.parent]
    at = cases[-1] + 1 if cases else len(rest)
    items[:] = rest[:at] + last + rest[at:]

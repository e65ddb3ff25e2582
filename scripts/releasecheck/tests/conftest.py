import pytest

from scratch import ODD


@pytest.fixture
def odd(tmp_path):
    """A folder whose path has a blank and letters beyond ASCII."""
    folder = tmp_path / ODD
    folder.mkdir()
    return folder

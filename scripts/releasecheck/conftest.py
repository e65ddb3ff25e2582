"""The release check's session reports as make test's other areas do."""
from steps import pytest_configure, say  # noqa: F401

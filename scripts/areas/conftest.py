"""make test's deep-path check, fuzzing and lint, each a pytest session of
one module here, report as the release check does."""
from steps import pytest_configure, say  # noqa: F401

"""Which checks the cases saw find a fault: each check of releasecheck
wrapped for the session, so that a check whose failing cases were dropped,
and which then passes whatever it is given, is named."""
import functools
import importlib
import inspect
import os
import pkgutil
import re

import releasecheck

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
# What runs the checks on what is built and shipped.
CALLERS = ("scripts/releasecheck/release/test_release.py", "scripts/releasecheck/release/conftest.py",
           "tests/CMakeLists.txt", "tests/shell/names.cmake")


def checks():
    """Each public function of releasecheck's modules, by "module.name"."""
    found = {}
    for info in pkgutil.iter_modules(releasecheck.__path__):
        if info.name.startswith("_") or info.name == "conftest":
            continue
        module = importlib.import_module(f"releasecheck.{info.name}")
        for name, function in vars(module).items():
            if inspect.isfunction(function) and function.__module__ == module.__name__ and not name.startswith("_"):
                found[f"{info.name}.{name}"] = (module, name, function)
    return found


def called_checks(names):
    """The NAMES ("module.name") that the release's tests and CTest call."""
    text = ""
    for caller in CALLERS:
        with open(os.path.join(TOP, caller), encoding="utf-8") as f:
            text += f.read()
    return sorted(n for n in names if re.search(rf"(?<![\w.]){re.escape(n)}\b", text))


class Recorder:
    """Wraps each check; a check "found" something when it returned a
    non-empty list of sentences, "passed" when it returned an empty list."""

    def __init__(self):
        self.found, self.passed, self.wrapped = set(), set(), []

    def wrap(self, all_checks):
        for key, (module, name, function) in all_checks.items():
            setattr(module, name, self._recording(key, function))
            self.wrapped.append((module, name, function))

    def unwrap(self):
        for module, name, function in self.wrapped:
            setattr(module, name, function)

    def _recording(self, key, function):
        @functools.wraps(function)
        def recorded(*args, **kwargs):
            result = function(*args, **kwargs)
            if isinstance(result, list) and all(isinstance(r, str) for r in result):
                (self.found if result else self.passed).add(key)
            return result
        return recorded

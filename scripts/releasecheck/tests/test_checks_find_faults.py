"""Every check is seen by its cases to find what it exists for: one whose
failing cases were dropped would pass whatever it met. Held only when every
case ran, after them (conftest.py orders it last)."""
import os

import found
import pytest

HERE = os.path.dirname(os.path.abspath(__file__))


def every_case_ran(session):
    files = {name for name in os.listdir(HERE) if name.startswith("test_") and name.endswith(".py")}
    collected = {item.path.name for item in session.items if str(item.path.parent) == HERE}
    options = session.config.option
    return files <= collected and not options.keyword and not options.markexpr and not options.deselect


def test_every_check_is_seen_finding_a_fault(request, recorder):
    if not every_case_ran(request.session):
        pytest.skip("needs every case")
    called = found.called_checks(found.checks())
    problems = [f"{name}, which the release or CTest calls, finds a fault in none of its cases"
                for name in called if name not in recorder.found]
    problems += [f"{name} passes every case that calls it: give it one with the fault it exists for"
                 for name in sorted(recorder.passed - recorder.found) if name not in called]
    assert not problems, "\n".join(problems)

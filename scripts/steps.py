"""make test's view of one of its areas, a pytest session (the release
check, the deep-path check, the fuzzing, the lint): one line a step ("AREA:
NAME", FAILED and why when a test of it failed) in place of pytest's dots,
and with MAKE_TEST_TALLY=FILE, pytest's own counts appended to FILE as
"AREA PASSED FAILED" for make test's summary. Each area's conftest.py takes
it in (a conftest, not -p, so that pytest.ini's pythonpath finds it):
    from steps import pytest_configure, say

A test names its step with @pytest.mark.step(NAME), or else it is in the
first step, CASES (the release check's cases carry none); one whose line
says more than its name records it (record_property("line", TEXT)).
AREA is MAKE_TEST_AREA's, release unless set."""
import os
import subprocess

import pytest

CASES = "every check catches what it exists for (its cases)"
# What a failing step shows of each failing test, as the shell's checks did.
SHOWN_TESTS = 10
SHOWN_LINES = 60


class Steps:
    def __init__(self, terminal, area, tally):
        self.terminal = terminal
        self.area = area
        self.tally = tally
        self.said = {}
        self.step_of = {}
        self.last_of = {}
        self.failures = {}
        self.ran = set()
        self.shown = None

    def pytest_collection_finish(self, session):
        for item in session.items:
            marker = item.get_closest_marker("step")
            step = marker.args[0] if marker else CASES
            self.step_of[item.nodeid] = step
            self.last_of[step] = item.nodeid

    @pytest.hookimpl(hookwrapper=True)
    def pytest_report_teststatus(self):
        outcome = yield
        category, _, word = outcome.get_result()
        outcome.force_result((category, "", word))

    def pytest_runtest_logreport(self, report):
        step = self.step_of.get(report.nodeid)
        if step is None:
            return
        if report.passed and report.when == "call" or report.failed:
            self.ran.add(step)
        self.said.update({step: text for name, text in report.user_properties if name == "line"})
        if report.failed:
            self.failures.setdefault(step, []).append(report)
        if report.when == "teardown" and self.last_of[step] == report.nodeid and step in self.ran:
            self.line(step)

    def line(self, step):
        failures = self.failures.get(step, [])
        said = self.said.get(step, step)
        self.terminal.write_line(f"{self.area}: {said}" + (" FAILED" if failures else ""))
        for report in failures[:SHOWN_TESTS]:
            self.show(report)
        if len(failures) > SHOWN_TESTS:
            self.terminal.write_line(f"--- and {len(failures) - SHOWN_TESTS} tests more")

    def show(self, report):
        said = "".join(text for name, text in report.sections if name.startswith("Captured"))
        why = report.longreprtext
        self.terminal.write_line(f"--- {report.nodeid} ({report.when})")
        # A fixture that fails fails every test that needs it, the same way.
        if why == self.shown:
            self.terminal.write_line("as above")
            return
        self.shown = why
        lines = (said + why).splitlines()
        for line in lines[-SHOWN_LINES:]:
            self.terminal.write_line(line)

    def pytest_terminal_summary(self, terminalreporter, exitstatus):
        if self.tally:
            stats = terminalreporter.stats
            failed = len(stats.get("failed", [])) + len(stats.get("error", []))
            # A session that failed with no test failing (nothing collected,
            # a collection error, an interruption) fails the tally too.
            if exitstatus != 0 and failed == 0:
                failed = 1
            with open(self.tally, "a", encoding="utf-8") as f:
                f.write(f"{self.area} {len(stats.get('passed', []))} {failed}\n")


@pytest.hookimpl(trylast=True)
def pytest_configure(config):
    config.addinivalue_line("markers", "step(name): the line make test prints for the tests of one step")
    terminal = config.pluginmanager.getplugin("terminalreporter")
    if terminal is not None and not config.pluginmanager.has_plugin("area-steps"):
        config.pluginmanager.register(Steps(terminal, os.environ.get("MAKE_TEST_AREA", "release"),
                                            os.environ.get("MAKE_TEST_TALLY")),
                                      "area-steps")


@pytest.fixture(scope="session")
def say(request):
    """Writes a line for the person who runs the check, between the steps."""
    plugins = request.config.pluginmanager
    terminal, capture = plugins.getplugin("terminalreporter"), plugins.getplugin("capturemanager")

    def line(text):
        with capture.global_and_fixture_disabled():
            terminal.write_line(text)

    return line


def sh(script, *args, log, why=None, cwd=None):
    """SCRIPT run by sh at the top (or in CWD, a copy of the tree) with ARGS
    ($1...) and scripts/common.sh's functions, its output in LOG; fails the
    test with LOG's end (and WHY) if it fails. Its $0 names a script in
    scripts/, whence common.sh finds the top."""
    run(["sh", "-c", ". scripts/common.sh && " + script, "scripts/steps", *args], log=log, why=why, cwd=cwd)


def run(command, log, why=None, cwd=None):
    """COMMAND run with its output in LOG; fails the test with LOG's end (and
    WHY) if it fails."""
    with open(log, "w", encoding="utf-8") as out:
        done = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, cwd=cwd)
    if done.returncode != 0:
        with open(log, encoding="utf-8", errors="replace") as said:
            tail = said.read().splitlines()[-30:]
        pytest.fail("\n".join(tail + [f"(the end of {log})"] + ([why] if why else [])), pytrace=False)

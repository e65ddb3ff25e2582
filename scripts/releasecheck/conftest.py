"""make test's view of the release check: one line a step ("release:
NAME", FAILED and why when a test of it failed) in place of pytest's dots,
and with RELEASE_TALLY set, pytest's own counts appended to that file as
"release PASSED FAILED" for make test's summary.

A release test names its step with @pytest.mark.step(NAME); the checks'
cases, which carry none, make the first step."""
import os

import pytest

CASES = "every check catches what it exists for (its cases)"
# What a failing step shows of each failing test, as the shell's checks did.
SHOWN_TESTS = 10
SHOWN_LINES = 60


class Steps:
    def __init__(self, terminal):
        self.terminal = terminal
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
        if report.failed:
            self.failures.setdefault(step, []).append(report)
        if report.when == "teardown" and self.last_of[step] == report.nodeid and step in self.ran:
            self.line(step)

    def line(self, step):
        failures = self.failures.get(step, [])
        self.terminal.write_line(f"release: {step}" + (" FAILED" if failures else ""))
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
        tally = os.environ.get("RELEASE_TALLY")
        if tally:
            stats = terminalreporter.stats
            failed = len(stats.get("failed", [])) + len(stats.get("error", []))
            # A session that failed with no test failing (nothing collected,
            # a collection error, an interruption) fails the tally too.
            if exitstatus != 0 and failed == 0:
                failed = 1
            with open(tally, "a", encoding="utf-8") as f:
                f.write(f"release {len(stats.get('passed', []))} {failed}\n")


@pytest.hookimpl(trylast=True)
def pytest_configure(config):
    terminal = config.pluginmanager.getplugin("terminalreporter")
    if terminal is not None and not config.pluginmanager.has_plugin("release-steps"):
        config.pluginmanager.register(Steps(terminal), "release-steps")

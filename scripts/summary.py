"""Prints the summary of a make test run, one line for each area and the
total, with the time since STARTED (seconds since the epoch) if given, and
fails if anything did. Each AREA named must have its line: one that ended
before it counted (a script that could not start, say) counts as failed.
    python3 scripts/summary.py TALLY [STARTED [AREA...]]"""
import sys
import time


def summary(tally, took="", expected=()):
    """The lines to print, and whether the run passed."""
    with open(tally, encoding="utf-8") as f:
        counted = [line.split() for line in f if line.strip()]
    said = []
    areas = [f"{area} {passed} passed, {failed} failed" for area, passed, failed in counted]
    for area in expected:
        if area not in {name for name, _, _ in counted}:
            said.append(f"summary: {area} gave no count: it ended before it could say")
            areas.append(f"{area} 0 passed, 1 failed")
            counted.append((area, 0, 1))
    # An empty tally sums to nothing, shown as such.
    passed = sum(int(p) for _, p, _ in counted) if counted else ""
    failed = sum(int(f) for _, _, f in counted) if counted else ""
    said += [f"summary: {'; '.join(areas)}", f"total: {passed} passed, {failed} failed{took}"]
    return said, bool(counted) and failed == 0


def elapsed(started):
    """The time since STARTED, as "1m 05s"."""
    seconds = int(time.time()) - int(started)
    return f"{seconds // 60}m {seconds % 60:02d}s"


if __name__ == "__main__":
    tally, started, expected = sys.argv[1], sys.argv[2:3], sys.argv[3:]
    said, passed = summary(tally, f" in {elapsed(started[0])}" if started else "", expected)
    print("\n".join(said))
    sys.exit(0 if passed else 1)

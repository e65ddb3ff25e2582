"""Prints "PASSED FAILED" for a ctest run from its JUnit report (ctest
--output-junit), counted as ctest's own summary counts: a disabled test not
at all, a test that skipped itself (SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION)
as passed, one that could not run (its program missing, say) as failed. A
report that is missing, unreadable or empty counts as one failure, and so
does a ctest that failed (STATUS, its exit status, not 0) in a way its report
does not show.
    python3 scripts/ctest_counts.py REPORT [STATUS]"""
import sys
import xml.etree.ElementTree as ElementTree


def counts(report):
    try:
        cases = ElementTree.parse(report).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError):
        return 0, 1
    passed = failed = 0
    for case in cases:
        status = case.get("status")
        skipped = case.find("skipped")
        if status == "disabled":
            continue
        if status == "run" or status == "notrun" and skipped is not None and skipped.get(
                "message", "").startswith("SKIP_"):
            passed += 1
        else:
            failed += 1
    return (passed, failed) if passed + failed else (0, 1)


if __name__ == "__main__":
    passed, failed = counts(sys.argv[1])
    if sys.argv[2:3] not in ([], ["0"]) and failed == 0:
        failed = 1
    print(passed, failed)

"""Reads back zelhost --check's JUnit XML report, as a CI dashboard does.

Prints "N cases, F failures", then "failure NAME: MESSAGE" for each failing
case in its order, then the checks that did not hold; exits with 1 when the
file is not well-formed or a case lacks what every case must hold.
"""
import sys
import xml.etree.ElementTree as ElementTree


def main(path):
    try:
        suite = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        print(f"not well-formed: {error}")
        return 1
    cases = suite.findall("testcase")
    failures = [case for case in cases if case.find("failure") is not None]
    print(f"{len(cases)} cases, {len(failures)} failures")
    for case in failures:
        print(f"failure {case.get('name')}: {case.find('failure').get('message')}")
    wrong = []
    if suite.tag != "testsuite" or suite.get("tests") != str(len(cases)):
        wrong.append("the suite does not count its cases")
    if suite.get("failures") != str(len(failures)):
        wrong.append("the suite does not count its failures")
    for case in cases:
        float(case.get("time"))
        out = case.find("system-out")
        if out is None or "--- exit status" not in out.text:
            wrong.append(f"{case.get('name')} has no output")
    for case in failures:
        if not case.find("failure").text:
            wrong.append(f"{case.get('name')}'s failure says nothing more")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

"""Lists what zelhost --check's JUnit XML report says of each script.

Prints the suite's counts ("tests=N failures=F"), then a line per case in
its order: its name, "passed" or "failed: MESSAGE", and the last line of
its <system-out> ("" when it has none); then, when a case is named, "OUTPUT
NAME" and that case's output, whole. Exits with 1 when the file is not
well-formed.
"""
import sys
import xml.etree.ElementTree as ElementTree


def main(path, shown=None):
    try:
        suite = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        print(f"not well-formed: {error}")
        return 1
    print(f"tests={suite.get('tests')} failures={suite.get('failures')}")
    whole = ""
    for case in suite.findall("testcase"):
        failure = case.find("failure")
        verdict = "passed" if failure is None else f"failed: {failure.get('message')}"
        output = case.find("system-out")
        text = "" if output is None or output.text is None else output.text
        last = text.rstrip("\n").rsplit("\n", 1)[-1]
        print(f"{case.get('name')} {verdict} | {last}")
        if case.get("name") == shown:
            whole = f"OUTPUT {shown}\n{text}"
    print(whole, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))

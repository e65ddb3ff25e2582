"""python3 -m releasecheck MODULE.FUNCTION [ARG...]

Runs one check with its arguments, prints each problem it finds on a line of
its own, and exits 1 if it found any, 2 if the check cannot be named: for
CTest's tests of the built binaries, which run checks of the release.
"""
import importlib
import sys


def main(argv):
    if len(argv) < 2 or "." not in argv[1]:
        print("usage: python3 -m releasecheck MODULE.FUNCTION [ARG...]", file=sys.stderr)
        return 2
    module_name, function_name = argv[1].rsplit(".", 1)
    try:
        module = importlib.import_module("releasecheck." + module_name)
        check = getattr(module, function_name)
    except (ImportError, AttributeError) as error:
        print(f"releasecheck: no check {argv[1]}: {error}", file=sys.stderr)
        return 2
    problems = check(*argv[2:])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


sys.exit(main(sys.argv))

"""Each kit's manual, its README.txt, against the program it ships: a row of
its tables for every option and every exit status that zelhost --help
gives, so that neither can drop out of the one while the other keeps it."""
import re

from .runs import _run

OPTION = re.compile(r"(?<![\w'-])--?[a-z][a-z-]*")
STATUS = re.compile(r"(?<![\w.])(\d+) [a-z(]")
# A table's row in pandoc's plain text: indented, its first cell apart from
# the next by two blanks or more.
ROW = re.compile(r"\s+(\S.*?)\s{2,}\S")


def help_promises(text):
    """The options and the exit statuses (those after "Exit status:") a
    --help TEXT names."""
    return set(OPTION.findall(text)), set(STATUS.findall(text.partition("Exit status:")[2]))


def manual_rows(path):
    """The options and the exit statuses the first cells of PATH's tables
    give."""
    options, statuses = set(), set()
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            row = ROW.match(line)
            cell = row.group(1) if row else ""
            if cell.startswith("-"):
                options |= set(OPTION.findall(cell))
            elif cell.isdigit():
                statuses.add(cell)
    return options, statuses


def manual_holds_help(readme, *program):
    """PROGRAM --help, run as the kit runs it, against README."""
    _, said = _run(list(program) + ["--help"])
    options, statuses = help_promises(said)
    if not options or not statuses:
        return [f"{' '.join(program)} --help names no option or no exit status: {said.strip()}"]
    rows, row_statuses = manual_rows(readme)
    problems = [f"{readme} has no row for {o}, which --help names" for o in sorted(options - rows)]
    problems += [f"{readme} has no row for exit status {s}, which --help names"
                 for s in sorted(statuses - row_statuses, key=int)]
    return problems

"""THIRD-PARTY-NOTICES.txt against the linker's maps: every file of others a
link took code from is listed for the file shipped, and the Debian package
that holds it has its licence's section."""
import os
import re
import subprocess

from .texts import text_of

RULE = "=" * 78
# An input section of nonzero size and the file it came from; an archive's
# member follows its path in parentheses.
_INPUT = re.compile(r"0x[0-9a-f]+ +0x0*[1-9a-f][0-9a-f]* +(/.+?)(?:\(.*\))?$")


def linked_files(link_map):
    """The files of others a link took code from, by its memory map: those it
    put input sections of nonzero size from. Relative paths are the build's
    own; /DISCARD/ is left out."""
    found = set()
    on = discarded = False
    with open(link_map, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("Linker script and memory map"):
                on = True
                continue
            if not on:
                continue
            if line and not line[0].isspace():
                discarded = line.split()[0] == "/DISCARD/"
            match = None if discarded else _INPUT.search(line)
            if match:
                found.add(os.path.realpath(match.group(1)))
    return sorted(found)


def package_of(path):
    done = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    first = done.stdout.split("\n", 1)[0]
    return re.split("[:,]", first, maxsplit=1)[0] if done.returncode == 0 and first else None


def _listed(lines, name):
    listed = set()
    on = False
    for line in lines:
        if line == f"{name} links in:":
            on = True
        elif on and line.startswith("  "):
            listed.update(line.split())
        else:
            on = False
    return listed


def _sections(lines):
    """The packages named between two rules, as notices.sh heads each
    licence."""
    named = set()
    for before, line, after in zip(lines, lines[1:], lines[2:]):
        if before == RULE and after == RULE and line != RULE:
            named.update(line.split(", "))
    return named


def notices_cover(notices, name, link_map):
    lines = text_of(notices).split("\n")
    listed = _listed(lines, name)
    sections = _sections(lines)
    files = linked_files(link_map)
    problems = [] if files else [f"{link_map}: the linker took code from no file of others"]
    for path in files:
        if os.path.basename(path) not in listed:
            problems.append(f"{notices}: {name} links {path}, not listed")
        package = package_of(path)
        if package not in sections:
            problems.append(f"{notices}: {name} links {path}, of {package or 'no package'}, whose licence has no section")
    return problems

"""The Linux files against the oldest system the README names for them.

A table (tests/linux_versions.txt) gives, for each shipped ELF file, the
libraries it may need and, for each kind of symbol version (GLIBC, GLIBCXX,
CXXABI, GCC), the newest it may need: the oldest C library, C++ runtime and
GCC support library it runs with. Every versioned symbol the file needs is
read from it, so that a toolchain update or a change that pulls in a newer
symbol fails here, naming the symbol.
"""
import os
import re

from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile
from elftools.elf.gnuversions import GNUVerNeedSection, GNUVerSymSection

VERSION_NAME = re.compile(r"^([A-Z]+)_([0-9]+(?:\.[0-9]+)*)$")


def read_table(path):
    """{file: {kind: version}} of the "oldest" rows and {file: {library}} of
    the "needs" rows; "#" starts a comment."""
    oldest, needs = {}, {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            words = line.split("#", 1)[0].split()
            if len(words) == 4 and words[0] == "oldest":
                oldest.setdefault(words[1], {})[words[2]] = words[3]
            elif len(words) >= 2 and words[0] == "needs":
                needs.setdefault(words[1], set()).update(words[2:])
    return oldest, needs


def numbers(version):
    return tuple(int(part) for part in version.split("."))


def needed_libraries(elf):
    for section in elf.iter_sections():
        if isinstance(section, DynamicSection):
            return [tag.needed for tag in section.iter_tags() if tag.entry.d_tag == "DT_NEEDED"]
    return []


def needed_versions(elf):
    """[(symbol or None, version name, library)]: each undefined symbol
    bound to a version another file defines, then each version needed that
    no symbol names."""
    by_index = {}
    verneed = elf.get_section_by_name(".gnu.version_r")
    if isinstance(verneed, GNUVerNeedSection):
        for need, auxiliaries in verneed.iter_versions():
            for aux in auxiliaries:
                by_index[aux["vna_other"]] = (aux.name, need.name)
    found, named = [], set()
    versym = elf.get_section_by_name(".gnu.version")
    dynsym = elf.get_section_by_name(".dynsym")
    if isinstance(versym, GNUVerSymSection) and dynsym is not None:
        for number, symbol in enumerate(dynsym.iter_symbols()):
            index = versym.get_symbol(number)["ndx"]
            if isinstance(index, int) and index in by_index:
                found.append((symbol.name,) + by_index[index])
                named.add(index)
    found += [(None,) + by_index[i] for i in sorted(by_index) if i not in named]
    return found


def check(table, *files):
    """Every library each file needs is one its rows name, and every symbol
    version no newer than the oldest its rows state."""
    oldest, needs = read_table(table)
    problems = []
    for path in files:
        name = os.path.basename(path)
        if name not in oldest or name not in needs:
            problems.append(f"{table} has no rows for {name}")
            continue
        with open(path, "rb") as stream:
            elf = ELFFile(stream)
            for library in needed_libraries(elf):
                if library not in needs[name]:
                    problems.append(f"{name} needs {library}, which {table} does not list for it")
            for symbol, version, library in needed_versions(elf):
                what = f"{symbol}@{version}" if symbol else f"version {version}"
                problems += version_problems(table, name, oldest[name], what, version, library)
    return problems


def version_problems(table, name, oldest, what, version, library):
    match = VERSION_NAME.match(version)
    if not match:
        return [f"{name} needs {what} of {library}, a version of no release"]
    kind, number = match.groups()
    if kind not in oldest:
        return [f"{name} needs {what} of {library}, and {table} states no oldest {kind} for it"]
    if numbers(number) > numbers(oldest[kind]):
        return [
            f"{name} needs {what} of {library}, newer than {kind} {oldest[kind]}, "
            f"the oldest it is promised to run with"
        ]
    return []

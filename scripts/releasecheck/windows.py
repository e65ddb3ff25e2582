"""The Windows the Win32 modules are promised to run on: each Windows by
the version its kernel reports, and the oldest one of each module, which
tests/windows_imports.txt holds and the READMEs name."""

# Oldest first. A PE header's OS and subsystem versions name the same
# numbers: a loader refuses a module that asks for a newer one than its own.
# XP stands for XP or earlier, as nothing is promised below it.
VERSIONS = {"XP": (5, 1), "Vista": (6, 0), "7": (6, 1), "8": (6, 2), "8.1": (6, 3), "10": (10, 0)}
WINDOWS = tuple(VERSIONS)


def number(windows):
    """As ver prints it: 5.1 for XP."""
    major, minor = VERSIONS[windows]
    return f"{major}.{minor}"


def read_table(table):
    """The oldest Windows of each module, and each row as (DLL, function,
    oldest, modules)."""
    oldest, rows = {}, []
    with open(table, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 3 and words[0] == "oldest":
                oldest[words[1]] = words[2]
            elif words:
                rows.append((words[0], words[1], words[2] if len(words) > 2 else "", words[3:]))
    return oldest, rows


def oldest_windows(table, module):
    return read_table(table)[0].get(module)

"""The Windows each Win32 module is promised to run on, held by what it
imports: every import a row of tests/windows_imports.txt names the module
in, every such row an import of it, and none newer than the module's oldest
Windows."""
import os

from .pe import _open, imports

WINDOWS = ("XP", "Vista", "7", "8", "8.1", "10")
HOST_RUNTIME = "quorvex.dll"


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


def _module(table, name, oldest, rows, found):
    promised = oldest.get(name)
    if promised not in WINDOWS:
        return [f"{table} promises no known Windows for {name} ([{promised or ''}]; known: {' '.join(WINDOWS)})"]
    listed = {(dll.lower(), function): (dll, version) for dll, function, version, modules in rows if name in modules}
    problems = []
    for dll, function in found:
        if dll.lower() == HOST_RUNTIME:
            continue
        row = listed.pop((dll.lower(), function), None)
        if row is None:
            problems.append(f"{name} imports {dll} {function}, which {table} does not list for it")
        elif row[1] not in WINDOWS:
            problems.append(f"{table} gives {dll} {function} the unknown version [{row[1]}] (known: {' '.join(WINDOWS)})")
        elif WINDOWS.index(row[1]) > WINDOWS.index(promised):
            problems.append(f"{name} imports {dll} {function}, of Windows {row[1]}, newer than Windows {promised},"
                            " the oldest it is promised to run on")
    for (_, function), (dll, _) in sorted(listed.items()):
        problems.append(f"{name} no longer imports {dll} {function}, which {table} lists for it: "
                        "drop the row's module, or find what lost the call")
    return problems


def windows_imports(table, *modules):
    oldest, rows = read_table(table)
    problems = []
    for module in modules:
        problems += _module(table, os.path.basename(module), oldest, rows, set(imports(_open(module))))
    return problems

"""The Windows each Win32 module is promised to run on, held by what it
imports: every import a row of tests/windows_imports.txt names the module
in, every such row an import of it, and none newer than the module's oldest
Windows."""
import os

from .pe import _open, imports
from .windows import WINDOWS, read_table

HOST_RUNTIME = "quorvex.dll"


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

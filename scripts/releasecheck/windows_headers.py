"""Every row of tests/windows_imports.txt held against mingw-w64's own
headers, which declare each function of Windows under the _WIN32_WINNT its
Windows has: compiled for the row's Windows, a probe that takes the
function's address must find it declared. A function the headers declare
for every Windows (no guard) or not at all is held by the table's word
alone: the check names those, so that they do not pass unseen."""
import os
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from .windows import VERSIONS, WINDOWS, read_table

# The headers' _WIN32_WINNT of each Windows: its version, major and minor.
WIN32_WINNT = {windows: major << 8 | minor for windows, (major, minor) in VERSIONS.items()}
# The oldest _WIN32_WINNT the headers build for: declared there is declared
# whatever the Windows.
UNGUARDED = 0x0400
HEADERS = ("windows.h", "shellapi.h", "stdio.h", "stdlib.h", "string.h", "wchar.h", "wctype.h", "locale.h",
           "setjmp.h", "signal.h", "time.h", "io.h", "process.h", "fcntl.h", "sys/stat.h", "errno.h")


def _probe(functions):
    """A C file that takes each function's address on a line of its own,
    from line 1 + len(HEADERS) on."""
    lines = [f"#include <{h}>" for h in HEADERS] + ["void *probe[] = {"]
    lines += [f"(void *)&{name}," for name in functions] + ["};"]
    return "\n".join(lines) + "\n"


def _undeclared(compiler, probe, functions, winnt):
    """The FUNCTIONS the headers do not declare with _WIN32_WINNT=WINNT."""
    first = len(HEADERS) + 2
    result = subprocess.run([compiler, "-x", "c", "-fsyntax-only", "-fmax-errors=0", f"-D_WIN32_WINNT={winnt:#06x}",
                             probe], capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"})
    lines = {int(m.group(1)) for m in re.finditer(r"^[^\n]*?:(\d+):\d+: error:", result.stderr, re.M)}
    if result.returncode != 0 and not lines & set(range(first, first + len(functions))):
        raise RuntimeError(f"{compiler} cannot compile the probe: {result.stderr.strip()}")
    return {f for i, f in enumerate(functions) if first + i in lines}


def _declared_from(compiler, functions):
    """For each function, the oldest Windows the headers declare it for, or
    "always" (no guard) or None (never)."""
    levels = [("always", UNGUARDED)] + [(w, WIN32_WINNT[w]) for w in WINDOWS]
    with tempfile.TemporaryDirectory() as folder:
        probe = os.path.join(folder, "probe.c")
        with open(probe, "w", encoding="utf-8") as f:
            f.write(_probe(functions))
        with ThreadPoolExecutor(len(levels)) as pool:
            missing = list(pool.map(lambda level: _undeclared(compiler, probe, functions, level[1]), levels))
    since = {}
    for function in functions:
        since[function] = next((name for (name, _), gone in zip(levels, missing) if function not in gone), None)
    return since


def header_guards(table, compiler):
    """COMPILER is mingw-w64's, for the modules' target; TABLE
    tests/windows_imports.txt."""
    _, rows = read_table(table)
    since = _declared_from(compiler, sorted({function for _, function, _, _ in rows}))
    problems, unguarded, undeclared = [], [], []
    for dll, function, version, _ in rows:
        headers = since[function]
        if headers is None:
            undeclared.append(f"{dll} {function}")
        elif headers == "always":
            unguarded.append(f"{dll} {function}")
        elif version in WINDOWS and WINDOWS.index(headers) > WINDOWS.index(version):
            problems.append(f"{table} marks {dll} {function} Windows {version}, but mingw-w64's headers declare it"
                            f" for Windows {headers} and later (_WIN32_WINNT {WIN32_WINNT[headers]:#06x})")
    if unguarded:
        print(f"{table}: held by its word alone, as the headers declare them for every Windows:"
              f" {', '.join(unguarded)}")
    if undeclared:
        print(f"{table}: held by its word alone, as the headers do not declare them: {', '.join(undeclared)}")
    return problems

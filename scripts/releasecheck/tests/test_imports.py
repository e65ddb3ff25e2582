"""Each module's imports exactly as tests/windows_imports.txt lists them."""
import os

import pytest
from scratch import write
from pe_fixtures import plugin

from releasecheck import imports, pe

UNDER_TEST = {"GetCurrentProcessId", "GetTickCount64"}


@pytest.fixture(scope="module")
def modules(tmp_path_factory):
    folder = tmp_path_factory.mktemp("imports") / "Módulos x"
    folder.mkdir()
    return folder, plugin(folder), plugin(folder, "newer.dll", extra="(int)GetTickCount64()")


def table(folder, name, *rows):
    """The table for module NAME: the C runtime's start-up imports of the
    fixture, as XP has them, then ROWS."""
    start = sorted({f"{d} {f} XP {name}" for d, f in pe.imports(pe._open(str(folder / "zeltext.dll")))
                    if d != "QUORVEX.dll" and f not in UNDER_TEST})
    return write(folder / "windows imports.txt", "\n".join([f"# for {name}", f"oldest {name} XP", *start, *rows]) + "\n")


def test_imports_exactly_as_listed_pass(modules):
    folder, dll, _ = modules
    path = table(folder, "zeltext.dll", "KERNEL32.dll GetCurrentProcessId XP zelhost.exe zeltext.dll")
    assert imports.windows_imports(path, dll) == []


def test_an_import_newer_than_promised_is_named(modules):
    folder, _, newer = modules
    path = table(folder, "newer.dll", "KERNEL32.dll GetCurrentProcessId XP newer.dll",
                 "KERNEL32.dll GetTickCount64 Vista newer.dll")
    assert imports.windows_imports(path, newer) == [
        "newer.dll imports KERNEL32.dll GetTickCount64, of Windows Vista, newer than Windows XP,"
        " the oldest it is promised to run on"]


def test_an_import_the_table_lacks_for_the_module_is_named(modules):
    folder, dll, _ = modules
    path = table(folder, "zeltext.dll", "KERNEL32.dll GetCurrentProcessId XP zelhost.exe")
    assert imports.windows_imports(path, dll) == [
        f"zeltext.dll imports KERNEL32.dll GetCurrentProcessId, which {path} does not list for it"]


def test_a_listed_import_that_is_gone_is_named(modules):
    """As the stack guard's seed losing the process id would drop it."""
    folder, dll, _ = modules
    path = table(folder, "zeltext.dll", "KERNEL32.dll GetCurrentProcessId XP zeltext.dll",
                 "KERNEL32.dll QueryPerformanceCounter XP zeltext.dll")
    assert imports.windows_imports(path, dll) == [
        f"zeltext.dll no longer imports KERNEL32.dll QueryPerformanceCounter, which {path} lists for it: "
        "drop the row's module, or find what lost the call"]


def test_a_module_without_a_known_windows_is_named(modules):
    folder, dll, _ = modules
    path = write(folder / "windows imports.txt", "oldest zeltext.dll 95\n")
    assert imports.windows_imports(path, dll) == [
        f"{path} promises no known Windows for zeltext.dll ([95]; known: XP Vista 7 8 8.1 10)"]


def test_the_project_table_names_a_known_windows_for_every_row():
    real = os.path.join(os.path.dirname(__file__), "../../../tests/windows_imports.txt")
    oldest, rows = imports.read_table(real)
    assert set(oldest) == {"zeltext.dll", "zelhost.exe", "QUORVEX.dll"}
    for dll, function, version, names in rows:
        assert version in imports.WINDOWS and names and set(names) <= set(oldest), (dll, function)

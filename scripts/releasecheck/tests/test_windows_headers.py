"""Each row of tests/windows_imports.txt against the Windows mingw-w64's
headers declare its function for."""
import pytest

from releasecheck import windows_headers

CC = "i686-w64-mingw32-gcc"


def table(tmp_path, *rows):
    path = tmp_path / "Prüf Ordner é" / "windows imports.txt"
    path.parent.mkdir()
    path.write_text("\n".join(["oldest zeltext.dll XP", "oldest zelhost.exe 7", *rows]) + "\n", encoding="utf-8")
    return str(path)


@pytest.mark.parametrize("row, since", [
    ("KERNEL32.dll GetTickCount64 XP zeltext.dll", "Vista"),
    ("KERNEL32.dll SetProcessMitigationPolicy 7 zelhost.exe", "8"),
])
def test_a_row_marked_older_than_the_headers_declare_it_is_named(tmp_path, row, since):
    path = table(tmp_path, "KERNEL32.dll GetTickCount XP zeltext.dll", row)
    dll, function, version = row.split()[:3]
    assert windows_headers.header_guards(path, CC) == [
        f"{path} marks {dll} {function} Windows {version}, but mingw-w64's headers declare it for Windows {since}"
        f" and later (_WIN32_WINNT {windows_headers.WIN32_WINNT[since]:#06x})"]


def test_rows_marked_as_the_headers_guard_them_pass_unnamed(tmp_path, capsys):
    path = table(tmp_path, "KERNEL32.dll GetTickCount64 Vista zelhost.exe",
                 "KERNEL32.dll SetProcessMitigationPolicy 8 zelhost.exe")
    assert windows_headers.header_guards(path, CC) == []
    assert capsys.readouterr().out == ""


def test_a_function_the_headers_do_not_guard_or_declare_is_named(tmp_path, capsys):
    """GetSystemTimePreciseAsFileTime is Windows 8's, but declared for all."""
    path = table(tmp_path, "KERNEL32.dll GetSystemTimePreciseAsFileTime 7 zelhost.exe",
                 "msvcrt.dll __getmainargs XP zelhost.exe")
    assert windows_headers.header_guards(path, CC) == []
    assert capsys.readouterr().out == (
        f"{path}: held by its word alone, as the headers declare them for every Windows:"
        " KERNEL32.dll GetSystemTimePreciseAsFileTime\n"
        f"{path}: held by its word alone, as the headers do not declare them: msvcrt.dll __getmainargs\n")

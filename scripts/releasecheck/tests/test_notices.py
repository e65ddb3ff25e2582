"""The notices against the linker's map (notices_cover), and notices.check
against programs compiled here with utfcpp, natively (ELF) and with MinGW
(PE, whose DWARF sections have long names), and notices that name its
package or leave it out."""
import os
import subprocess

import pytest
from scratch import run, write

from releasecheck import notices

RULE = "=" * 78
SOURCE = """#include <string>
#include <utf8.h>
int main(int, char** argv) {
  std::u16string out;
  std::string in(argv[0]);
  utf8::utf8to16(in.begin(), in.end(), std::back_inserter(out));
  return static_cast<int>(out.size());
}
"""


def notices_naming(tmp_path, *packages):
    path = tmp_path / "THIRD-PARTY-NOTICES.txt"
    text = "THIRD-PARTY NOTICES\n\n"
    for group in packages:
        text += f"{RULE}\n{group}\n{RULE}\n\nthe licence\n\n"
    path.write_text(text)
    return str(path)


@pytest.fixture(params=["g++", "i686-w64-mingw32-g++-posix"])
def program(request, tmp_path):
    (tmp_path / "p.cpp").write_text(SOURCE)
    out = tmp_path / "p.debug"
    subprocess.run([request.param, "-g", "-O1", "-I/usr/include/utf8cpp", "-o", str(out),
                    str(tmp_path / "p.cpp")], check=True)
    return str(out)


def test_a_header_library_not_named_fails_naming_its_header(tmp_path, program):
    toolchain = ["libstdc++-12-dev, libgcc-12-dev", "libc6-dev",
                 "g++-mingw-w64-i686-posix", "mingw-w64-common, mingw-w64-i686-dev"]
    problems = notices.check(notices_naming(tmp_path, *toolchain), program)
    assert problems and all("of libutfcpp-dev, which" in p for p in problems), problems
    assert any("/usr/include/utf8cpp/utf8/" in p for p in problems), problems
    assert notices.check(notices_naming(tmp_path, *toolchain, "libutfcpp-dev"), program) == []


def test_the_compilers_own_headers_need_their_packages_too(tmp_path, program):
    problems = notices.check(notices_naming(tmp_path, "libutfcpp-dev"), program)
    assert any("libstdc++-12-dev" in p or "g++-mingw-w64-i686-posix" in p for p in problems), problems


@pytest.fixture(scope="module")
def linked(tmp_path_factory):
    """A library linked with its map, and the notices written for it."""
    folder = tmp_path_factory.mktemp("notices") / "Hinweise ö"
    folder.mkdir()
    write(folder / "f.c", "int f(void) { return 1; }\n")
    run("cc", "-fPIC", "-c", "f.c", cwd=folder)
    run("cc", "-shared", "-Wl,-Map=f.so.map", "-o", "f.so", "f.o", cwd=folder)
    link_map = str(folder / "f.so.map")
    text = notices.notices_text(f"f.so={link_map}")
    return folder, link_map, text


def test_notices_as_written_cover_the_map(linked):
    folder, link_map, text = linked
    assert notices.notices_cover(write(folder / "NOTICES.txt", text), "f.so", link_map) == []
    crti = os.path.realpath(run("cc", "-print-file-name=crti.o").stdout.decode().strip())
    assert crti in notices.linked_files(link_map)


def test_a_start_file_left_out_is_named(linked):
    folder, link_map, text = linked
    crti = os.path.realpath(run("cc", "-print-file-name=crti.o").stdout.decode().strip())
    path = write(folder / "unlisted.txt", text.replace(" crti.o", ""))
    assert notices.notices_cover(path, "f.so", link_map) == [f"{path}: f.so links {crti}, not listed"]


def test_a_package_without_its_licence_is_named(linked):
    folder, link_map, text = linked
    path = write(folder / "unlicensed.txt", text.replace("\nlibc6-dev\n", "\nsomething else\n"))
    problems = notices.notices_cover(path, "f.so", link_map)
    assert problems and all(p.endswith("of libc6-dev, whose licence has no section") for p in problems)


def test_a_map_that_links_nothing_of_others_is_named(linked):
    folder, _, text = linked
    empty = write(folder / "empty.map", "Linker script and memory map\n\n/DISCARD/\n  .text 0x0 0x10 /usr/lib/x.o\n")
    assert notices.notices_cover(write(folder / "n.txt", text), "f.so", empty) == [
        f"{empty}: the linker took code from no file of others"]


def test_code_of_a_package_not_reviewed_stops_the_notices(linked, monkeypatch):
    _, link_map, _ = linked
    monkeypatch.setattr(notices, "REVIEWED", tuple(p for p in notices.REVIEWED if p != "libc6-dev"))
    with pytest.raises(notices.Unreviewed, match=r"^notices: f\.so links /.*, of libc6-dev, whose licence is not reviewed$"):
        notices.notices_text(f"f.so={link_map}")

"""The notices against the linker's map."""
import os

import pytest
from conftest import run, write

from releasecheck import notices

SCRIPTS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@pytest.fixture(scope="module")
def linked(tmp_path_factory):
    """A library linked with its map, and the notices notices.sh writes."""
    folder = tmp_path_factory.mktemp("notices") / "Hinweise ö"
    folder.mkdir()
    write(folder / "f.c", "int f(void) { return 1; }\n")
    run("cc", "-fPIC", "-c", "f.c", cwd=folder)
    run("cc", "-shared", "-Wl,-Map=f.so.map", "-o", "f.so", "f.o", cwd=folder)
    link_map = str(folder / "f.so.map")
    text = run(os.path.join(SCRIPTS, "notices.sh"), f"f.so={link_map}").stdout.decode()
    return folder, link_map, text


def test_notices_as_notices_sh_writes_them_cover_the_map(linked):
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

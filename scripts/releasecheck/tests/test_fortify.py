"""Unfortified calls of the C library in the plug-in's objects."""
import os

import pytest
from scratch import run, write

from releasecheck import fortify

LIBC = run("cc", "-print-file-name=libc.so.6").stdout.decode().strip()


def obj(folder, name, body):
    write(folder / f"{name}.c", "#include <string.h>\n" + body)
    run("cc", "-O2", "-U_FORTIFY_SOURCE", "-fPIC", "-c", f"{name}.c", "-o", f"{name}.o", cwd=folder)
    return str(folder / f"{name}.o")


ONE_COPY = "void copy(char *d, const char *s, size_t n) { memcpy(d, s, n); }\n"
TWO_COPIES = ONE_COPY + "void again(char *d, const char *s, size_t n) { memcpy(d + 1, s, n); }\n"


@pytest.fixture
def folder(tmp_path):
    folder = tmp_path / "Objekte ä"
    folder.mkdir()
    return folder


def test_the_reviewed_call_alone_passes(folder):
    assert fortify.fortified(LIBC, "zel string.o:memcpy:1", obj(folder, "zel string", ONE_COPY)) == []


def test_an_unfortified_call_is_named(folder):
    path = obj(folder, "f", "int f(const char *s) { char b[8]; strcpy(b, s); return b[1]; }\n")
    assert fortify.fortified(LIBC, "", path) == [
        f"{path} calls strcpy 1 times, 0 reviewed, not its checking form __strcpy_chk: fortify it or review it"]


def test_a_second_call_in_the_reviewed_object_is_named(folder):
    path = obj(folder, "zel string", TWO_COPIES)
    assert fortify.fortified(LIBC, "zel string.o:memcpy:1", path) == [
        f"{path} calls memcpy 2 times, 1 reviewed, not its checking form __memcpy_chk: fortify it or review it"]


def test_a_review_no_longer_needed_is_named(folder):
    path = obj(folder, "zel string", ONE_COPY)
    assert fortify.fortified(LIBC, "zel string.o:memcpy:1,zel string.o:memmove:1", path) == [
        "zel string.o no longer calls memmove unfortified: drop its review, and the README's word on it"]
    assert fortify.fortified(LIBC, "zel string.o:memcpy:1") == ["fortified: no objects to read"]


def test_the_objects_are_those_the_link_map_loads(folder):
    """Paths relative to the folder it was linked in, found below the build."""
    build = folder / "build native"
    path = obj(folder, "zel string", TWO_COPIES)
    os.makedirs(build / "plugin/CMakeFiles/zel.dir")
    os.rename(path, build / "plugin/CMakeFiles/zel.dir/zel string.o")
    link_map = write(build / "bin/libzeltext.so.map",
                     "LOAD /usr/lib/x86_64-linux-gnu/crti.o\nLOAD ../plugin/CMakeFiles/zel.dir/zel string.o\n")
    assert fortify.map_objects(link_map, str(build)) == [str(build / "plugin/CMakeFiles/zel.dir/zel string.o")]
    assert len(fortify.plugin_fortified(LIBC, "zel string.o:memcpy:1", link_map, str(build))) == 1

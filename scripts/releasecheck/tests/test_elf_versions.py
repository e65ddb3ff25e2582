# elf_versions against small files linked here: a library that defines a
# symbol at a version of our choosing, and a file named as a shipped one
# that calls it.
import subprocess

import pytest

from releasecheck import elf_versions


def link(folder, name, source, *options):
    (folder / (name + ".c")).write_text(source)
    subprocess.run(["cc", "-shared", "-fPIC", "-o", str(folder / name), str(folder / (name + ".c"))]
                   + list(options), check=True, cwd=folder)
    return str(folder / name)


@pytest.fixture
def calling(tmp_path):
    """zelhost, needing libnew.so's newfn at the version given, and puts."""
    def make(version):
        (tmp_path / "new.map").write_text(f"{version} {{ global: newfn; }};\n")
        link(tmp_path, "libnew.so", "int newfn(void) { return 1; }\n",
             "-Wl,--version-script=new.map", "-Wl,-soname,libnew.so")
        return link(tmp_path, "zelhost", "int newfn(void); int puts(const char*);\n"
                    "int f(void) { puts(\"x\"); return newfn(); }\n", "-L.", "-lnew")
    return make


def table(tmp_path, rows):
    path = tmp_path / "versions.txt"
    path.write_text("# a comment\n" + rows)
    return str(path)


ROWS = "oldest zelhost GLIBC 2.2.5\noldest zelhost GCC 3.0\nneeds zelhost libnew.so libc.so.6\n"


@pytest.mark.parametrize("version, rows, said", [
    ("GLIBC_2.99", ROWS, "zelhost needs newfn@GLIBC_2.99 of libnew.so, newer than GLIBC 2.2.5"),
    # 2.10 is newer than 2.9, as numbers, not as text.
    ("GCC_3.10", ROWS.replace("GCC 3.0", "GCC 3.9"), "newfn@GCC_3.10 of libnew.so, newer than GCC 3.9"),
    ("GLIBCXX_3.4.30", ROWS, "needs newfn@GLIBCXX_3.4.30 of libnew.so, and"),
    ("NEW_PRIVATE", ROWS, "needs newfn@NEW_PRIVATE of libnew.so, a version of no release"),
    ("GLIBC_2.2.5", ROWS.replace("libnew.so ", ""), "zelhost needs libnew.so, which"),
    ("GLIBC_2.2.5", "oldest libzeltext.so GLIBC 2.14\n", "has no rows for zelhost"),
])
def test_a_newer_version_or_another_library_fails_naming_it(tmp_path, calling, version, rows, said):
    problems = elf_versions.check(table(tmp_path, rows), calling(version))
    assert any(said in p for p in problems), problems


def test_versions_as_old_as_the_table_pass(tmp_path, calling):
    assert elf_versions.check(table(tmp_path, ROWS.replace("2.2.5", "2.99")), calling("GLIBC_2.99")) == []

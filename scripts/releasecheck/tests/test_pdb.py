# The PDB checks against small DLLs linked here as the plug-in is (lld, a
# PDB beside, the record naming it bare), then spoiled one way each.
import os
import shutil
import subprocess

import pefile
import pytest

from releasecheck import checksum, pdb

# No C runtime: the entry point the driver names is the DLL's own.
SOURCE = r"""
int __stdcall DllMainCRTStartup(void *module, unsigned reason, void *reserved) { return 1; }
__declspec(dllexport) int User5(int n) { int s = 0; for (int i = 0; i < n; i++) s += i * n; return s; }
__declspec(dllexport) int User6(int n) { return User5(n) * 3 + n; }
#ifdef OTHER
__declspec(dllexport) int Other(int n) { return n - 1; }
#endif
"""


def link(folder, *flags, pdb_name="zeltext.pdb", driver=("clang-14", "--target=i686-w64-mingw32", "-fuse-ld=lld")):
    """zeltext.dll in FOLDER, from SOURCE, and with --pdb its PDB."""
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, "zeltext.c")
    with open(source, "w") as f:
        f.write(SOURCE)
    dll = os.path.join(folder, "zeltext.dll")
    command = list(driver) + ["-O1", "-shared", "-nostdlib", "-o", dll, source]
    if pdb_name:
        command += ["-Wl,--pdb=" + pdb_name, "-Wl,--Xlink=-pdbaltpath:" + pdb_name]
    subprocess.run(command + list(flags), check=True, cwd=folder)
    return dll


@pytest.fixture
def built(tmp_path):
    dll = link(str(tmp_path / "good"))
    return dll, os.path.join(os.path.dirname(dll), "zeltext.pdb")


def test_the_pdb_of_the_dll_holds(built):
    dll, pdb_file = built
    assert pdb.matches(dll, pdb_file) == []
    assert pdb.has_publics(pdb_file, "_User5", "_User6") == []


def test_a_pdb_of_another_build_is_refused(built, tmp_path):
    dll, _ = built
    other = link(str(tmp_path / "other"), "-DOTHER")
    problems = pdb.matches(dll, os.path.join(os.path.dirname(other), "zeltext.pdb"))
    assert len(problems) == 1 and "is not the PDB of" in problems[0]


def test_a_dll_without_the_record_is_refused(tmp_path, built):
    _, pdb_file = built
    # As GNU ld links it, as the plug-in was linked before it had a PDB.
    bare = link(str(tmp_path / "bare"), pdb_name=None, driver=["i686-w64-mingw32-gcc-posix"])
    assert pdb.matches(bare, pdb_file) == [
        "%s has no CodeView record in its debug directory: no debugger finds a PDB for it" % bare
    ]


def test_a_record_naming_a_path_is_refused(tmp_path):
    folder = str(tmp_path / "path")
    # -Xlinker, as -Wl, would split the folder's name at a comma.
    dll = link(folder, "-Xlinker", "--pdb=" + os.path.join(folder, "zeltext.pdb"), pdb_name=None)
    problems = pdb.matches(dll, os.path.join(folder, "zeltext.pdb"))
    assert len(problems) == 1 and "names the PDB" in problems[0] and folder in problems[0]


def test_what_is_no_pdb_is_refused(built, tmp_path):
    dll, _ = built
    fake = tmp_path / "zeltext.pdb"
    fake.write_bytes(b"not a PDB at all")
    problems = pdb.matches(dll, str(fake))
    assert len(problems) == 1 and "cannot read its GUID and age" in problems[0]


def test_a_missing_public_is_named(built):
    _, pdb_file = built
    assert pdb.has_publics(pdb_file, "_User5", "_User7") == ["%s: no public _User7" % pdb_file]


def test_a_stale_checksum_is_refused(built, tmp_path):
    dll, _ = built
    # lld leaves the checksum 0; the build's objcopy writes the right one.
    assert checksum.right(dll) == ["%s: its PE checksum is 0x00000000, its bytes give 0x%08x"
                                   % (dll, pefile.PE(dll).generate_checksum())]
    fixed = str(tmp_path / "fixed.dll")
    shutil.copy(dll, fixed)
    pe = pefile.PE(fixed)
    pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
    pe.write(fixed)
    assert checksum.right(fixed) == []

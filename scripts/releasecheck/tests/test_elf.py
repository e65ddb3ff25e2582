"""The Linux files: the contract, hardening, debug files, the version note,
symbols."""
import os

import pytest
from scratch import run, write

from releasecheck import elf

OPS = ("DBGetVar", "QVFindVar", "QVReadInt", "QVReadString", "QVWriteInt2")
HARDENED = ("-Wl,-z,relro,-z,now", "-fstack-protector-all")
NOTE = '__attribute__((section(".note.zeltext"), used)) static const char note[] = "zeltext 1.2.0 linux";\n'


def shared(folder, name, source, *flags, strip=True):
    write(folder / f"{name}.c", source)
    run("cc", "-g", "-O2", "-fPIC", "-shared", "-o", name, f"{name}.c", *flags, cwd=folder)
    if strip:
        run("objcopy", "--only-keep-debug", name, f"{name}.debug", cwd=folder)
        run("objcopy", "--strip-all", f"--add-gnu-debuglink={name}.debug", name, cwd=folder)
    return str(folder / name)


def runtime(folder, *flags, extra=""):
    source = NOTE + extra + "".join(f"int {op}(void *a) {{ return a != 0; }}\n" for op in OPS)
    return shared(folder, "libquorvex.so", source, "-Wl,-soname,libquorvex.so", *flags)


def plugin_source(extra=""):
    calls = " + ".join(f"{op}(b)" for op in OPS)
    return ("".join(f"int {op}(void *);\n" for op in OPS) + NOTE + "#include <string.h>\n" + extra +
            f"int User5(void *r, const char *s) {{ char b[16]; strncpy(b, s, 15); return {calls} + (r != 0); }}\n"
            "int User6(void *r) { return r != 0; }\n")


def plugin(folder, *flags, extra=""):
    if not (folder / "libquorvex.so").exists():
        runtime(folder, *HARDENED)
    return shared(folder, "libzeltext.so", plugin_source(extra), "-L.", "-lquorvex", *HARDENED, *flags)


def zelhost(folder, *flags):
    write(folder / "main.c", "#include <string.h>\nint main(int c, char **v) { char b[8]; strcpy(b, v[0]); return b[c]; }\n")
    run("cc", "-g", "-o", "zelhost", "main.c", "-L.", "-lquorvex", *HARDENED, *flags, cwd=folder)
    run("objcopy", "--strip-all", "zelhost", cwd=folder)
    return str(folder / "zelhost")


@pytest.fixture(scope="module")
def built(tmp_path_factory):
    folder = tmp_path_factory.mktemp("elf") / "Käse Test"
    folder.mkdir()
    return folder, plugin(folder), str(folder / "libquorvex.so"), zelhost(folder, "-pie", "-Wl,-rpath,$ORIGIN,--enable-new-dtags")


def test_files_made_as_the_build_makes_them_hold(built):
    _, so, runtime_so, program = built
    assert elf.artifacts("1.2.0", so, runtime_so, program) == []
    assert elf.no_symtab(so, runtime_so, program) == []


def test_a_library_not_bound_now_is_named(tmp_path):
    folder = tmp_path / "Spät ö"
    folder.mkdir()
    runtime(folder, "-Wl,-z,norelro,-z,lazy", "-fstack-protector-all")
    runtime_so = str(folder / "libquorvex.so")
    assert elf.hardened(runtime_so) == [f"{runtime_so} has no GNU_RELRO segment", f"{runtime_so} is not bound now (no BIND_NOW)"]


def test_a_library_without_cookies_or_with_an_extra_export_is_named(tmp_path):
    folder = tmp_path / "Export ä"
    folder.mkdir()
    so = plugin(folder, "-fno-stack-protector", extra="int Helper(void) { return 1; }\n")
    assert elf.hardened(so) == [f"{so} has no stack cookies (no __stack_chk_fail among its undefined symbols)"]
    assert elf.plugin_contract(so, str(folder / "libquorvex.so")) == [
        f"exports of {so}: got [Helper User5 User6], want [User5 User6]"]


def test_a_runtime_exporting_more_than_its_interface_is_named(tmp_path):
    folder = tmp_path / "Laufzeit ü"
    folder.mkdir()
    runtime_so = runtime(folder, *HARDENED, extra="int QvxFaults(void) { return 0; } int operator_new(void) { return 1; }\n")
    so = plugin(folder)
    assert elf.plugin_contract(so, runtime_so) == [f"{runtime_so} exports more than its interface: operator_new"]


def test_a_program_not_position_independent_nor_finding_its_library_is_named(built):
    folder, *_ = built
    program = zelhost(folder, "-no-pie")
    assert elf.program(program) == [f"{program} is not position independent (PIE)",
                                    f"RUNPATH of {program}: got [], want [$ORIGIN]"]


def test_a_version_note_of_another_version_is_named(built):
    _, so, *_ = built
    assert elf.version_note("1.3.0", so) == [f"{so}: version note holds [zeltext 1.2.0 linux], want zeltext 1.3.0"]
    # And through what the release and CTest call.
    assert set(elf.version_note("1.3.0", so)) <= set(elf.artifacts("1.3.0", *built[1:]))


def test_a_debug_file_with_the_tests_hooks_or_another_crc_is_named(tmp_path):
    folder = tmp_path / "Haken ü"
    folder.mkdir()
    so = plugin(folder, extra="int SetHeapHooks(void) { return 2; }\n", )
    assert elf.split_debug(so) == [f"{so} holds the tests' heap hooks: SetHeapHooks"]
    with open(f"{so}.debug", "ab") as f:
        f.write(b"\0")
    assert elf.split_debug(so)[-1].startswith(f"{so}: .gnu_debuglink CRC is ")
    os.unlink(f"{so}.debug")
    assert elf.split_debug(so) == [f"no {so}.debug beside {so}"]


def test_a_symbol_table_left_in_is_named(tmp_path):
    folder = tmp_path / "Symbole ß"
    folder.mkdir()
    so = shared(folder, "f.so", "int f(void) { return 1; }\n", strip=False)
    assert elf.no_symtab(so) == [f"{so} carries a symbol table (.symtab) beyond the dynamic one"]
    assert elf.split_debug(so)[0].startswith(f"{so} has debug sections: .debug_")


def test_a_runtime_exporting_what_zelhost_never_calls_is_named(tmp_path):
    folder = tmp_path / "Kit ö"
    folder.mkdir()
    runtime_so = runtime(folder, *HARDENED, extra="int QvxReset(void) { return 0; } int QvxResolve(void) { return 1; }\n")
    write(folder / "main.c", "int QvxReset(void);\nint main(void) { return QvxReset(); }\n")
    run("cc", "-o", "zelhost", "main.c", "-L.", "-lquorvex", cwd=folder)
    want = " ".join(sorted(OPS + ("QvxReset",)))
    assert elf.runtime_serves(runtime_so, str(folder / "zelhost")) == [
        f"exports of {runtime_so}: got [{want} QvxResolve], want [{want}]"]

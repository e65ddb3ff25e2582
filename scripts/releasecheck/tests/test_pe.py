"""The Win32 modules: the contract, hardening, time stamps, debug files,
version resources, the manifest, symbols."""
import struct

import pefile
import pytest
from scratch import run
from pe_fixtures import MANIFEST, OBJDUMP, TABLE, plugin, program, runtime

from releasecheck import pe


@pytest.fixture(scope="module")
def kit(tmp_path_factory):
    """A plug-in, its runtime and a zelhost.exe made as the build makes them,
    in a folder with a blank and letters beyond ASCII."""
    folder = tmp_path_factory.mktemp("kit") / "Käse Test"
    folder.mkdir()
    return folder, plugin(folder), str(folder / "QUORVEX.dll"), program(folder)


def test_modules_made_as_the_build_makes_them_hold(kit):
    _, dll, quorvex, zelhost = kit
    assert pe.artifacts(OBJDUMP, "1.2.0", TABLE, dll, quorvex, zelhost) == []
    assert pe.no_symtab(dll, quorvex, zelhost) == []


def edited(source, target, change):
    """A copy of SOURCE changed by CHANGE(pe), its checksum left as it is."""
    module = pefile.PE(source)
    change(module)
    module.write(target)
    return str(target)


def test_a_section_both_writable_and_executable_is_named(kit, tmp_path):
    folder, dll, *_ = kit
    wx = edited(dll, folder / "wx.dll", lambda m: setattr(
        m.sections[0], "Characteristics", m.sections[0].Characteristics | 0x80000000))
    (folder / "wx.dll.debug").write_bytes((folder / "zeltext.dll.debug").read_bytes())
    assert pe.hardened(OBJDUMP, wx) == [f"{wx} has sections both writable and executable: .text"]


@pytest.mark.parametrize("flag", ["NO_SEH", "DYNAMIC_BASE", "NX_COMPAT"])
def test_a_characteristic_dropped_is_named(kit, flag):
    folder, dll, *_ = kit
    bit = pefile.DLL_CHARACTERISTICS[f"IMAGE_DLLCHARACTERISTICS_{flag}"]
    weak = edited(dll, folder / f"no {flag}.dll", lambda m: setattr(
        m.OPTIONAL_HEADER, "DllCharacteristics", m.OPTIONAL_HEADER.DllCharacteristics & ~bit))
    (folder / f"no {flag}.dll.debug").write_bytes((folder / "zeltext.dll.debug").read_bytes())
    assert pe.hardened(OBJDUMP, weak) == [f"DllCharacteristics of {weak}: {flag} missing"]


def test_a_plugin_linked_with_lld_s_defaults_is_named(tmp_path):
    """lld's header asks for Vista, which XP refuses to load, and its base
    is the one every DLL without a base of its own asks for."""
    folder = tmp_path / "Vista ä"
    folder.mkdir()
    dll = plugin(folder, header=())
    assert pe.asks_for(TABLE, dll) == [
        f"{dll}: its header asks for {what} version 6.0, newer than Windows XP (5.1), the oldest it is promised to"
        " run on" for what in ("OS", "subsystem")]
    assert pe.own_base(dll) == [
        f"{dll} asks to be loaded at 0x10000000, where every DLL that names no base asks to be"]
    # And through what the release and CTest call.
    found = pe.artifacts(OBJDUMP, "1.2.0", TABLE, dll, str(folder / "QUORVEX.dll"))
    assert set(pe.asks_for(TABLE, dll) + pe.own_base(dll)) <= set(found)


def test_a_kit_program_asking_for_a_newer_windows_is_named(kit):
    """Each field alone, against the kit's own oldest Windows; the oldest
    itself holds."""
    folder, _, _, zelhost = kit
    for field, (major, minor), fault in (("Subsystem", (6, 2), "subsystem version 6.2"),
                                         ("OperatingSystem", (10, 0), "OS version 10.0"),
                                         ("Subsystem", (6, 1), None)):
        copy = folder / "asks" / "zelhost.exe"
        copy.parent.mkdir(exist_ok=True)
        edited(zelhost, copy, lambda m: (setattr(m.OPTIONAL_HEADER, f"Major{field}Version", major),
                                         setattr(m.OPTIONAL_HEADER, f"Minor{field}Version", minor)))
        want = [f"{copy}: its header asks for {fault}, newer than Windows 7 (6.1), the oldest it is promised to run on"]
        assert pe.asks_for(TABLE, str(copy)) == (want if fault else [])


def test_a_plugin_without_cookie_calls_or_writing_fs0_is_named(tmp_path):
    folder = tmp_path / "Ünprotected"
    folder.mkdir()
    dll = plugin(folder, extra="({ int h; __asm__ volatile(\"movl %%fs:0, %0\" : \"=r\"(h)); h; })")
    problems = pe.hardened(OBJDUMP, dll)
    assert problems[0] == f"{dll} touches %fs:0 in 1 instructions"
    (folder / "zeltext.dll.debug").unlink()
    (folder / "zeltext.pdb").unlink()
    assert pe.hardened(OBJDUMP, dll)[-1] == f"neither {dll}.debug nor a PDB beside names ___stack_chk_fail"


def test_an_extra_export_breaks_the_contract(tmp_path):
    folder = tmp_path / "Vertrag ä"
    folder.mkdir()
    dll = plugin(folder, flags=("-Wl,--export-all-symbols",))
    problems = pe.plugin_contract(dll, str(folder / "QUORVEX.dll"))
    assert problems == [f"exports of {dll}: got [User5 User6 __stack_chk_fail], want [User5 User6]"]


def test_a_time_stamp_is_named(tmp_path):
    folder = tmp_path / "Zeit ü"
    folder.mkdir()
    dll = plugin(folder, flags=("-Wl,--dynamicbase,--nxcompat,--no-seh,--insert-timestamp",), strip=False)
    assert pe.timestamps(dll)[0].startswith(f"{dll}: TimeDateStamp of the file header is 0x")


def test_a_debug_file_that_does_not_match_its_link_is_named(kit):
    folder, dll, *_ = kit
    copy = folder / "copy.dll"
    copy.write_bytes((folder / "zeltext.dll").read_bytes())
    assert pe.split_debug(str(copy)) == [f"{copy}: .gnu_debuglink names [zeltext.dll.debug], want copy.dll.debug"]
    debug = folder / "zeltext.dll.debug"
    saved = debug.read_bytes()
    try:
        debug.write_bytes(saved + b"\0")
        problems = pe.split_debug(dll)
        assert len(problems) == 1 and problems[0].startswith(f"{dll}: .gnu_debuglink CRC is ")
        debug.unlink()
        assert pe.split_debug(dll) == [f"no {debug} beside {dll}"]
    finally:
        debug.write_bytes(saved)


def test_a_version_resource_of_another_version_is_named(kit):
    _, dll, *_ = kit
    problems = pe.version_resource("1.3.0", dll)
    assert f"{dll}: version resource's FILEVERSION is [1, 2, 0, 0], want [1, 3, 0, 0]" in problems
    assert f"{dll}: version resource's FileVersion is [1.2.0], want [1.3.0]" in problems


def test_a_runtime_that_does_not_say_it_is_a_stand_in_is_named(tmp_path):
    folder = tmp_path / "Stand-in é"
    folder.mkdir()
    quorvex = runtime(folder, description="the host's runtime")
    zelhost = program(folder)
    assert pe.kit_resources("1.2.0", zelhost, quorvex) == [
        f"{quorvex}: its FileDescription does not say that it is not for deployment"]


@pytest.mark.parametrize("change, fault", [
    (('<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>', ""),
     "manifest lacks supportedOS {35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
    (("UTF-8</activeCodePage>", "</activeCodePage>"), "manifest's activeCodePage is [], want UTF-8"),
    ((">true</longPathAware>", ">false</longPathAware>"), "manifest's longPathAware is [false], want true"),
    (('"asInvoker"', '"requireAdministrator"'),
     "manifest's requestedExecutionLevel is ['requireAdministrator'], want asInvoker"),
])
def test_a_manifest_that_lost_a_promise_is_named(tmp_path, change, fault):
    folder = tmp_path / "Manifest ö"
    folder.mkdir()
    zelhost = program(folder, MANIFEST.replace(*change))
    assert pe.zelhost_manifest(zelhost) == [f"{zelhost}: {fault}"]


def test_the_copy_without_the_code_page_lacks_it(kit, tmp_path):
    """tests/shell/without_code_page.py, as the names test uses it: the copy
    it makes lacks the code page and keeps the rest; the program it copies
    has it, so that a copy written unchanged fails."""
    import os
    _, _, _, zelhost = kit
    script = os.path.join(os.path.dirname(__file__), "../../../tests/shell/without_code_page.py")
    copy = tmp_path / "zelhost ohne.exe"
    run("/usr/bin/python3", script, zelhost, copy)
    assert pe.lacks_code_page(str(copy)) == []
    assert pe.lacks_code_page(zelhost) == [f"{zelhost}: its manifest still names the activeCodePage"]


def test_a_symbol_table_left_in_is_named(tmp_path):
    folder = tmp_path / "Symbole ß"
    folder.mkdir()
    dll = plugin(folder, strip=False, lld=False)
    assert pe.no_symtab(dll)[0].startswith(f"{dll} carries a COFF symbol table of ")
    # The symbols kept, but not counted in the header.
    data = bytearray(open(dll, "rb").read())
    header = struct.unpack_from("<I", data, 0x3C)[0]
    struct.pack_into("<I", data, header + 16, 0)
    uncounted = folder / "uncounted.dll"
    uncounted.write_bytes(bytes(data))
    assert pe.no_symtab(str(uncounted))[0].startswith(f"{uncounted}: its COFF string table holds ")
    so = folder / "f.so"
    so.write_bytes(b"\x7fELF" + bytes(60))
    assert pe.no_symtab(str(so)) == [f"{so}: no PE header"]


def test_a_runtime_exporting_what_zelhost_never_imports_is_named(tmp_path):
    quorvex = runtime(tmp_path)
    zelhost = program(tmp_path)
    want = " ".join(sorted(pe.HOST_OPERATIONS))
    assert pe.runtime_serves(quorvex, zelhost) == []
    extra = plugin(tmp_path, name="QUORVEX_MORE.dll", strip=False)
    assert pe.runtime_serves(extra, zelhost) == [f"exports of {extra}: got [User5 User6], want [{want}]"]

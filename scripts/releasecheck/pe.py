"""The Win32 modules the release ships, read through pefile: the plug-in's
exports and imports as the binary contract has them, its hardening (ASLR,
DEP, no SEH handler, stack cookies, no section both writable and
executable), no time stamp, its debug file beside it, its image base, the
Windows each module's header asks for, the version resource of each
module, and zelhost.exe's manifest."""
import os
import re
import struct
import subprocess
import xml.etree.ElementTree as ET
import zlib

import pefile

from releasecheck import checksum, files, pdb, windows

HOST_OPERATIONS = ("DBGetVar", "QVFindVar", "QVReadInt", "QVReadString", "QVWriteInt2")
PLUGIN_EXPORTS = ("User5", "User6")
SYSTEM_DLLS = ("kernel32.dll", "msvcrt.dll")
CHARACTERISTICS = ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLLCHARACTERISTICS_NX_COMPAT",
                   "IMAGE_DLLCHARACTERISTICS_NO_SEH")
COPYRIGHT = "Copyright (c) 2026 the zeltext authors"
# Windows 7, 8, 8.1, and 10 and 11 (one entry for both).
SUPPORTED_OS = ("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
RT_MANIFEST = 24
# Where every DLL that names no base of its own asks to be loaded.
DEFAULT_DLL_BASE = 0x10000000
SYMBOL_SIZE = 18


def _open(path):
    return pefile.PE(path, fast_load=False)


def _string_table(pe):
    """The COFF string table after the symbols: an image keeps the names of
    its sections longer than 8 bytes (.gnu_debuglink) there."""
    at = pe.FILE_HEADER.PointerToSymbolTable
    if not at:
        return b""
    at += SYMBOL_SIZE * pe.FILE_HEADER.NumberOfSymbols
    size = struct.unpack_from("<I", pe.__data__, at)[0] if at + 4 <= len(pe.__data__) else 0
    return bytes(pe.__data__[at:at + size])


def _name(table, raw):
    raw = raw.rstrip(b"\0")
    if raw.startswith(b"/") and raw[1:].isdigit():
        offset = int(raw[1:])
        raw = table[offset:table.index(b"\0", offset)] if b"\0" in table[offset:] else table[offset:]
    return raw.decode("latin-1")


def sections(pe):
    """Each section by its whole name."""
    table = _string_table(pe)
    return [(_name(table, s.Name), s) for s in pe.sections]


def symbols(pe):
    """The COFF symbols: name to address (as nm prints them, image base
    included)."""
    table = _string_table(pe)
    found = {}
    at, index = pe.FILE_HEADER.PointerToSymbolTable, 0
    while at and index < pe.FILE_HEADER.NumberOfSymbols:
        raw, value, number, _, _, aux = struct.unpack_from("<8sIhHBB", pe.__data__, at + SYMBOL_SIZE * index)
        name = _name(table, b"/%d" % struct.unpack_from("<I", raw, 4)[0]) if raw[:4] == b"\0\0\0\0" else _name(b"", raw)
        if 0 < number <= len(pe.sections):
            found[name] = pe.OPTIONAL_HEADER.ImageBase + pe.sections[number - 1].VirtualAddress + value
        index += 1 + aux
    return found


def exports(pe):
    entry = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    return sorted(s.name.decode() for s in entry.symbols if s.name) if entry else []


def imports(pe):
    """(DLL, function) of each import."""
    return sorted((e.dll.decode(), i.name.decode() if i.name else f"#{i.ordinal}")
                  for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) for i in e.imports)


def _set(what, got, want):
    if sorted(got) != sorted(want):
        return [f"{what}: got [{' '.join(sorted(got))}], want [{' '.join(sorted(want))}]"]
    return []


def plugin_contract(plugin, runtime):
    """A PE32 i386 DLL exporting User5 and User6 alone, importing the host's
    five operations from QUORVEX.dll and otherwise only from Windows'
    system DLLs; the runtime exports the operations."""
    pe = _open(plugin)
    problems = []
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]:
        problems.append(f"{plugin} is not for i386")
    if pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE:
        problems.append(f"{plugin} has no PE32 optional header")
    if not pe.is_dll():
        problems.append(f"{plugin} is no DLL")
    problems += _set(f"exports of {plugin}", exports(pe), PLUGIN_EXPORTS)
    found = imports(pe)
    problems += _set(f"imports of {plugin} from QUORVEX.dll", [f for d, f in found if d == "QUORVEX.dll"],
                     HOST_OPERATIONS)
    others = sorted({d for d, _ in found if d != "QUORVEX.dll" and d.lower() not in SYSTEM_DLLS})
    if others:
        problems.append(f"{plugin} imports from other DLLs: {' '.join(others)}")
    missing = [op for op in HOST_OPERATIONS if op not in exports(_open(runtime))]
    if missing:
        problems.append(f"exports of {runtime}: {' '.join(missing)} missing")
    return problems


def _disassembly(objdump, path):
    return subprocess.run([objdump, "-d", path], check=True, capture_output=True, text=True).stdout


def hardened(objdump, plugin):
    """ASLR, DEP and no SEH handler; no section both writable and executable;
    no write of an SEH handler at %fs:0; protected frames call the stack
    cookie failure routine, found by name in the debug file."""
    pe = _open(plugin)
    problems = []
    for flag in CHARACTERISTICS:
        if not pe.OPTIONAL_HEADER.DllCharacteristics & pefile.DLL_CHARACTERISTICS[flag]:
            problems.append(f"DllCharacteristics of {plugin}: {flag.removeprefix('IMAGE_DLLCHARACTERISTICS_')} missing")
    code = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"] | pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_CNT_CODE"]
    write = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
    wx = [name for name, s in sections(pe) if s.Characteristics & code and s.Characteristics & write]
    if wx:
        problems.append(f"{plugin} has sections both writable and executable: {' '.join(wx)}")
    listing = _disassembly(objdump, plugin)
    seh = len(re.findall(r"%fs:(?:0x0+)?(?:[^0-9a-fx]|$)", listing, re.M))
    if seh:
        problems.append(f"{plugin} touches %fs:0 in {seh} instructions")
    debug = plugin + ".debug"
    address = symbols(_open(debug)).get("___stack_chk_fail") if os.path.isfile(debug) else None
    # lld, which writes the plug-in's PDB, leaves the symbols out of the debug
    # file; the publics of the PDB its record names name the routine.
    pdb_file = pdb.beside(plugin)
    if address is None and pdb_file:
        address = pdb.public_address(plugin, pdb_file, "___stack_chk_fail")
    if address is None:
        problems.append(f"neither {debug} nor a PDB beside names ___stack_chk_fail")
    else:
        calls = len(re.findall(rf"call +0x0*{address:x}$", listing, re.M))
        if calls < 2:
            problems.append(f"{plugin}: {calls} calls to the stack cookie failure routine at 0x{address:x}")
    return problems


def timestamps(*paths):
    """No time stamp anywhere (the file header, and the export, import,
    resource and debug directories), so that two links give the same bytes."""
    problems = []
    for path in paths:
        pe = _open(path)
        for place, stamp in _stamps(pe):
            if stamp:
                problems.append(f"{path}: TimeDateStamp of the {place} is 0x{stamp:08x}, want 0")
    return problems


def _resource_stamps(directory, path):
    yield path, directory.struct.TimeDateStamp
    for entry in directory.entries:
        if hasattr(entry, "directory"):
            yield from _resource_stamps(entry.directory, f"{path}/{entry.name or entry.id}")


def _stamps(pe):
    yield "file header", pe.FILE_HEADER.TimeDateStamp
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        yield "export directory", pe.DIRECTORY_ENTRY_EXPORT.struct.TimeDateStamp
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        yield f"import directory entry of {entry.dll.decode()}", entry.struct.TimeDateStamp
    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        yield from _resource_stamps(pe.DIRECTORY_ENTRY_RESOURCE, "resource directory")
    for index, entry in enumerate(getattr(pe, "DIRECTORY_ENTRY_DEBUG", [])):
        yield f"debug directory entry {index}", entry.struct.TimeDateStamp


def split_debug(*paths):
    """Stripped, with a .gnu_debuglink naming the debug file, which lies
    beside it, holds the debug information and has the CRC the link records
    (else a debugger refuses it)."""
    problems = []
    for path in paths:
        named = dict(sections(_open(path)))
        debug = sorted(n for n in named if n.startswith(".debug_"))
        if debug:
            problems.append(f"{path} has debug sections: {' '.join(debug)}")
        link = named.get(".gnu_debuglink")
        data = link.get_data() if link else b""
        name, wrong = files.debuglink_name(path, data)
        if wrong:
            problems += wrong
            continue
        problems += debug_file(path, data, len(name))
    return problems


def debug_file(path, link, name_length):
    """The debug file beside PATH, as LINK (the .gnu_debuglink's bytes) names it."""
    debug = path + ".debug"
    if not os.path.isfile(debug):
        return [f"no {debug} beside {path}"]
    problems = []
    if ".debug_info" not in dict(sections(_open(debug))):
        problems.append(f"{debug} holds no .debug_info")
    at = (name_length + 4) // 4 * 4
    want = struct.unpack_from("<I", link, at)[0] if len(link) >= at + 4 else None
    with open(debug, "rb") as f:
        crc = zlib.crc32(f.read())
    if want != crc:
        problems.append(f"{path}: .gnu_debuglink CRC is {want and f'{want:08x}'}, but {debug} has CRC {crc:08x}")
    return problems


def asks_for(table, *paths):
    """Each module's header asks, in its OS and its subsystem version, for
    no newer Windows than the oldest TABLE (tests/windows_imports.txt)
    promises it, which would refuse to load it."""
    problems = []
    for path in paths:
        name = os.path.basename(path)
        promised = windows.oldest_windows(table, name)
        if promised not in windows.VERSIONS:
            problems.append(f"{table} promises no known Windows for {name} ([{promised or ''}])")
            continue
        header = _open(path).OPTIONAL_HEADER
        for field, what in (("OperatingSystem", "OS"), ("Subsystem", "subsystem")):
            got = (getattr(header, f"Major{field}Version"), getattr(header, f"Minor{field}Version"))
            if got > windows.VERSIONS[promised]:
                problems.append(f"{path}: its header asks for {what} version {got[0]}.{got[1]}, newer than Windows"
                                f" {promised} ({windows.number(promised)}), the oldest it is promised to run on")
    return problems


def own_base(plugin):
    """A base of its own, so that a host without address randomisation
    need not move it away from another DLL at every load."""
    if _open(plugin).OPTIONAL_HEADER.ImageBase == DEFAULT_DLL_BASE:
        return [f"{plugin} asks to be loaded at 0x{DEFAULT_DLL_BASE:08x}, where every DLL that names no base"
                " asks to be"]
    return []


def _strings(pe):
    found = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                found.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return found


def version_resource(version, *paths):
    """A VERSIONINFO of the one version, named for the file."""
    plain = version.split("+")[0]
    numbers = [int(n) for n in plain.split(".")] + [0]
    problems = []
    for path in paths:
        pe = _open(path)
        fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
        if not fixed:
            problems.append(f"{path}: no version resource")
            continue
        for field in ("FileVersion", "ProductVersion"):
            ms, ls = getattr(fixed[0], field + "MS"), getattr(fixed[0], field + "LS")
            got = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
            if got != numbers:
                problems.append(f"{path}: version resource's {field.upper()} is {got}, want {numbers}")
        want = {"FileVersion": version, "ProductVersion": version, "ProductName": "zeltext",
                "OriginalFilename": os.path.basename(path), "LegalCopyright": COPYRIGHT}
        strings = _strings(pe)
        for key, value in want.items():
            if strings.get(key) != value:
                problems.append(f"{path}: version resource's {key} is [{strings.get(key, '')}], want [{value}]")
    return problems


def manifest(path):
    """The text of the module's manifest resource, or None."""
    pe = _open(path)
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id == RT_MANIFEST:
            data = kind.directory.entries[0].directory.entries[0].data.struct
            return pe.get_data(data.OffsetToData, data.Size).decode("utf-8")
    return None


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def zelhost_manifest(path):
    """UTF-8 as the ANSI code page, long paths, no elevation, and each
    Windows it names."""
    text = manifest(path)
    if text is None:
        return [f"{path}: no manifest"]
    elements = list(ET.fromstring(text.encode()).iter())
    values = {_local(e.tag): (e.text or "").strip() for e in elements}
    problems = []
    if values.get("activeCodePage") != "UTF-8":
        problems.append(f"{path}: manifest's activeCodePage is [{values.get('activeCodePage', '')}], want UTF-8")
    if values.get("longPathAware") != "true":
        problems.append(f"{path}: manifest's longPathAware is [{values.get('longPathAware', '')}], want true")
    levels = [e.get("level") for e in elements if _local(e.tag) == "requestedExecutionLevel"]
    if levels != ["asInvoker"]:
        problems.append(f"{path}: manifest's requestedExecutionLevel is {levels}, want asInvoker")
    named = {e.get("Id") for e in elements if _local(e.tag) == "supportedOS"}
    problems += [f"{path}: manifest lacks supportedOS {guid}" for guid in SUPPORTED_OS if guid not in named]
    return problems


def lacks_code_page(path):
    """A copy made to run as Windows before 10 version 1903 does: its
    manifest names no activeCodePage, and holds the rest."""
    text = manifest(path)
    if text is None:
        return [f"{path}: no manifest"]
    problems = [f"{path}: its manifest still names the activeCodePage"] if "activeCodePage" in text else []
    return problems + [p for p in zelhost_manifest(path) if "activeCodePage" not in p]


def kit_resources(version, zelhost, runtime):
    """The kit's programs: stripped as the plug-in is, each with its version;
    the stand-in says it is not for deployment; zelhost.exe's manifest."""
    problems = split_debug(zelhost, runtime) + version_resource(version, zelhost, runtime)
    if "not for deployment" not in _strings(_open(runtime)).get("FileDescription", ""):
        problems.append(f"{runtime}: its FileDescription does not say that it is not for deployment")
    return problems + zelhost_manifest(zelhost)


def no_symtab(*paths):
    """The COFF header counts no symbols; where the symbol table would start,
    an image keeps the names of its sections longer than 8 bytes, and
    those alone."""
    problems = []
    for path in paths:
        try:
            pe = _open(path)
        except pefile.PEFormatError:
            problems.append(f"{path}: no PE header")
            continue
        if pe.FILE_HEADER.NumberOfSymbols:
            problems.append(f"{path} carries a COFF symbol table of {pe.FILE_HEADER.NumberOfSymbols} symbols")
            continue
        names = {n for n, _ in sections(pe)}
        table = _string_table(pe)[4:]
        strays = [s.decode("latin-1") for s in table.split(b"\0") if s and s.decode("latin-1") not in names]
        if strays:
            problems.append(f"{path}: its COFF string table holds {strays[0]}, no section's name")
    return problems


def runtime_serves(runtime, zelhost):
    """The stand-in that ships exports the host's operations and what
    zelhost.exe imports of it, no more: what only the tests use is in the
    tests' runtime."""
    called = [f for d, f in imports(_open(zelhost)) if d == "QUORVEX.dll"]
    return _set(f"exports of {runtime}", exports(_open(runtime)), HOST_OPERATIONS + tuple(called))


def artifacts(objdump, version, table, plugin, runtime, zelhost=None):
    """Every check above of a Win32 build: the plug-in and the runtime, and
    with ZELHOST the kit's programs; TABLE is tests/windows_imports.txt."""
    problems = plugin_contract(plugin, runtime) + hardened(objdump, plugin) + split_debug(plugin)
    problems += timestamps(plugin) + version_resource(version, plugin) + checksum.right(plugin)
    problems += own_base(plugin) + asks_for(table, *(p for p in (plugin, runtime, zelhost) if p))
    # Windows debuggers find zeltext.pdb beside it through its CodeView record.
    pdb_file = os.path.splitext(plugin)[0] + ".pdb"
    problems += pdb.matches(plugin, pdb_file) + pdb.has_publics(pdb_file, *("_" + f for f in PLUGIN_EXPORTS))
    if zelhost:
        problems += kit_resources(version, zelhost, runtime) + runtime_serves(runtime, zelhost)
    return problems

"""The Linux files the release ships, read through pyelftools: the plug-in's
exports, needed libraries and undefined symbols as the binary contract has
them, its version note, its debug file beside it, and the hardening Debian
gives what it ships (full RELRO, no segment both writable and executable,
stack cookies, zelhost position independent and finding its libraries
beside it)."""
import os
import re
import zlib

from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile
from elftools.elf.sections import SymbolTableSection

from . import files
from .pe import HOST_OPERATIONS, PLUGIN_EXPORTS

DF_BIND_NOW = 0x8
DF_1_NOW = 0x1
PF_X, PF_W = 0x1, 0x2
# The tests' heap hooks; the plug-in that ships has the plain calls.
TEST_HOOKS = ("SetHeapHooks", "g_installed_hooks")


def _symbols(elf, name):
    section = elf.get_section_by_name(name)
    return list(section.iter_symbols()) if isinstance(section, SymbolTableSection) else []


class _Elf:
    """What the checks read of one file, read once."""

    def __init__(self, path):
        with open(path, "rb") as f:
            elf = ELFFile(f)
            self.type = elf["e_type"]
            self.sections = {s.name: s.data() if s["sh_type"] != "SHT_NOBITS" else b"" for s in elf.iter_sections()}
            self.segments = [(s["p_type"], s["p_flags"]) for s in elf.iter_segments()]
            self.dynamic = []
            self.defined, self.undefined = set(), set()
            for section in elf.iter_sections():
                if isinstance(section, DynamicSection):
                    self.dynamic = [(t.entry.d_tag, getattr(t, "needed", None) or getattr(t, "soname", None)
                                     or getattr(t, "runpath", None) or t.entry.d_val) for t in section.iter_tags()]
            self.symtab = elf.get_section_by_name(".symtab") is not None
            dynsym = _symbols(elf, ".dynsym")
            for s in dynsym:
                if not s.name:
                    continue
                if s["st_shndx"] == "SHN_UNDEF":
                    self.undefined.add(s.name)
                elif s["st_info"]["bind"] in ("STB_GLOBAL", "STB_WEAK"):
                    self.defined.add(s.name)
            self.symbols = {s.name for s in _symbols(elf, ".symtab")}

    def tags(self, name):
        return [value for tag, value in self.dynamic if tag == name]


def _set(what, got, want):
    if sorted(got) != sorted(want):
        return [f"{what}: got [{' '.join(sorted(got))}], want [{' '.join(sorted(want))}]"]
    return []


def plugin_contract(plugin, runtime):
    """libzeltext.so exports User5 and User6 alone, needs libquorvex.so and
    the C library only (no C++ runtime the host may lack), and leaves the
    host's operations to the loader; libquorvex.so is named so and exports
    them."""
    so, rt = _Elf(plugin), _Elf(runtime)
    problems = _set(f"exports of {plugin}", so.defined, PLUGIN_EXPORTS)
    problems += _set(f"NEEDED of {plugin}", so.tags("DT_NEEDED"), ("libquorvex.so", "libc.so.6"))
    missing = [op for op in HOST_OPERATIONS if op not in so.undefined]
    if missing:
        problems.append(f"undefined symbols of {plugin}: {' '.join(missing)} missing")
    problems += _set(f"SONAME of {runtime}", rt.tags("DT_SONAME"), ("libquorvex.so",))
    missing = [op for op in HOST_OPERATIONS if op not in rt.defined]
    if missing:
        problems.append(f"exports of {runtime}: {' '.join(missing)} missing")
    # The host's operations and the runtime's own interface, no C++ runtime.
    others = sorted(n for n in rt.defined if n != "DBGetVar" and not re.fullmatch(r"QV\w*|Qvx\w*", n))
    if others:
        problems.append(f"{runtime} exports more than its interface: {' '.join(others)}")
    return problems


def hardened(*paths):
    """The GOT read-only after the loader bound everything (GNU_RELRO and
    BIND_NOW), no segment both writable and executable, stack cookies."""
    problems = []
    for path in paths:
        e = _Elf(path)
        if not any(t == "PT_GNU_RELRO" for t, _ in e.segments):
            problems.append(f"{path} has no GNU_RELRO segment")
        if not (any(v & DF_BIND_NOW for v in e.tags("DT_FLAGS")) or any(v & DF_1_NOW for v in e.tags("DT_FLAGS_1"))):
            problems.append(f"{path} is not bound now (no BIND_NOW)")
        wx = sum(1 for _, flags in e.segments if flags & PF_W and flags & PF_X)
        if wx:
            problems.append(f"{path} has {wx} segments both writable and executable")
        if "__stack_chk_fail" not in e.undefined:
            problems.append(f"{path} has no stack cookies (no __stack_chk_fail among its undefined symbols)")
    return problems


def program(path):
    """zelhost: position independent, finding libquorvex.so in its own folder,
    wherever the kit is unpacked."""
    e = _Elf(path)
    problems = [] if e.type == "ET_DYN" else [f"{path} is not position independent (PIE)"]
    return problems + _set(f"RUNPATH of {path}", e.tags("DT_RUNPATH"), ("$ORIGIN",))


def split_debug(*paths):
    """Stripped, with a .gnu_debuglink naming the debug file, which lies
    beside it, holds the debug information and has the CRC the link
    records; the debug file holds none of the tests' heap hooks."""
    problems = []
    for path in paths:
        e = _Elf(path)
        debug = sorted(n for n in e.sections if n.startswith(".debug_"))
        if debug:
            problems.append(f"{path} has debug sections: {' '.join(debug)}")
        link = e.sections.get(".gnu_debuglink", b"")
        name, wrong = files.debuglink_name(path, link)
        if wrong:
            problems += wrong
            continue
        problems += _debug_file(path, link, len(name))
    return problems


def _debug_file(path, link, name_length):
    debug = path + ".debug"
    if not os.path.isfile(debug):
        return [f"no {debug} beside {path}"]
    d = _Elf(debug)
    problems = [] if ".debug_info" in d.sections else [f"{debug} holds no .debug_info"]
    hooks = sorted(s for s in d.symbols if any(h in s for h in TEST_HOOKS))
    if hooks:
        problems.append(f"{path} holds the tests' heap hooks: {' '.join(hooks)}")
    at = (name_length + 4) // 4 * 4
    want = int.from_bytes(link[at:at + 4], "little") if len(link) >= at + 4 else None
    with open(debug, "rb") as f:
        crc = zlib.crc32(f.read())
    if want != crc:
        problems.append(f"{path}: .gnu_debuglink CRC is {want and f'{want:08x}'}, but {debug} has CRC {crc:08x}")
    return problems


def version_note(version, path):
    """The note that names the version, which a user reads with readelf -n."""
    note = _Elf(path).sections.get(".note.zeltext", b"").replace(b"\0", b" ").decode("latin-1")
    return [] if f"zeltext {version} " in note else [f"{path}: version note holds [{note.strip()}], want zeltext {version}"]


def no_symtab(*paths):
    """Stripped of every symbol but the dynamic ones."""
    return [f"{p} carries a symbol table (.symtab) beyond the dynamic one" for p in paths if _Elf(p).symtab]


def runtime_serves(runtime, zelhost):
    """The stand-in that ships exports the host's operations and what
    zelhost calls of its own interface, no more: what only the tests use is
    in the tests' runtime."""
    called = [name for name in _Elf(zelhost).undefined if name.startswith("Qvx")]
    return _set(f"exports of {runtime}", _Elf(runtime).defined, HOST_OPERATIONS + tuple(called))


def artifacts(version, plugin, runtime, zelhost=None):
    """Every check above of a native build: the plug-in and the runtime, and
    with ZELHOST the kit's program."""
    problems = plugin_contract(plugin, runtime) + split_debug(plugin)
    problems += version_note(version, plugin) + version_note(version, runtime)
    problems += hardened(plugin, runtime)
    if zelhost:
        problems += hardened(zelhost) + program(zelhost) + runtime_serves(runtime, zelhost)
    return problems

"""The plug-in's objects call no C library function unfortified where the
library has a checking form (memcpy for __memcpy_chk), as _FORTIFY_SOURCE
leaves a call whose size it could not know, but the calls reviewed, each
counted: a second such call in a reviewed object is a new one to review.
And the other shipped ELF files were built fortified too, which their
imports show."""
import collections
import glob
import os
import re

from elftools.elf.elffile import ELFFile
from elftools.elf.relocation import RelocationSection


def checked_functions(libc):
    """The functions LIBC has a checking form of."""
    with open(libc, "rb") as f:
        symbols = ELFFile(f).get_section_by_name(".dynsym")
        names = {s.name for s in symbols.iter_symbols() if s["st_shndx"] != "SHN_UNDEF"}
    return {m.group(1) for m in (re.fullmatch(r"__(\w+)_chk", n) for n in names) if m}


def unfortified_calls(obj, checked):
    """How often OBJ refers to each function of CHECKED it leaves to be
    linked: one relocation per call."""
    calls = collections.Counter()
    with open(obj, "rb") as f:
        elf = ELFFile(f)
        symtab = elf.get_section_by_name(".symtab")
        for section in elf.iter_sections():
            if not isinstance(section, RelocationSection) or section["sh_info"] == 0:
                continue
            target = elf.get_section(section["sh_info"])
            if not target["sh_flags"] & 0x4:  # SHF_EXECINSTR: code, not its unwind tables
                continue
            for relocation in section.iter_relocations():
                symbol = symtab.get_symbol(relocation["r_info_sym"])
                if symbol["st_shndx"] == "SHN_UNDEF" and symbol.name in checked:
                    calls[symbol.name] += 1
    return calls


def map_objects(link_map, build):
    """The link's own objects, as its map loads them (relative to the folder
    it was linked in, somewhere below BUILD)."""
    objects = []
    with open(link_map, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.fullmatch(r"LOAD ([^/].*\.o)\n?", line)
            if m:
                relative = re.sub(r"^(\.\./)+", "", m.group(1))
                objects += glob.glob(os.path.join(glob.escape(build), "**", relative), recursive=True)
    return sorted(set(objects))


def fortified(libc, reviewed, *objects):
    """REVIEWED lists OBJECT:FUNCTION:CALLS, comma-separated: calls whose
    sizes no compiler can know, which the README names."""
    allowed = {}
    for item in filter(None, reviewed.split(",")):
        obj, function, count = item.rsplit(":", 2)
        allowed[(obj, function)] = int(count)
    checked = checked_functions(libc)
    problems = [] if checked else [f"{libc}: no function with a checking form"]
    if not objects:
        problems.append("fortified: no objects to read")
    seen = set()
    for obj in objects:
        for function, count in sorted(unfortified_calls(obj, checked).items()):
            key = (os.path.basename(obj), function)
            seen.add(key)
            want = allowed.get(key, 0)
            if count > want:
                problems.append(f"{obj} calls {function} {count} times, {want} reviewed, not its checking form "
                                f"__{function}_chk: fortify it or review it")
            elif count < want:
                problems.append(f"{obj} calls {function} unfortified {count} times, {want} reviewed: "
                                f"drop the review of the others, and the README's word on them")
    names = {os.path.basename(o) for o in objects}
    for (obj, function), want in sorted(allowed.items()):
        if obj in names and (obj, function) not in seen:
            problems.append(f"{obj} no longer calls {function} unfortified: drop its review, and the README's word on it")
    return problems


def plugin_fortified(libc, reviewed, link_map, build):
    """The same for the objects the map names."""
    return fortified(libc, reviewed, *map_objects(link_map, build))


CHECKING_FORM = re.compile(r"__\w+_chk")
# -fstack-protector's, not _FORTIFY_SOURCE's.
STACK_GUARD = {"__stack_chk_fail", "__stack_chk_guard"}


def _checking_forms(path, table):
    """The checking forms PATH leaves to be linked, from its TABLE section."""
    with open(path, "rb") as f:
        section = ELFFile(f).get_section_by_name(table)
        if section is None:
            return set()
        return {s.name for s in section.iter_symbols()
                if s["st_shndx"] == "SHN_UNDEF" and CHECKING_FORM.fullmatch(s.name) and s.name not in STACK_GUARD}


def shipped_fortified(build, maps, *files):
    """Each shipped ELF program and library of FILES (MAPS holds NAME.map of
    each) was built with _FORTIFY_SOURCE: its own objects, below BUILD, call
    checking forms (__snprintf_chk), which only that puts in, and the file
    imports each. A static library linked in may import checking forms of
    its own, so only the link's own objects count."""
    problems = []
    for path in files:
        objects = map_objects(os.path.join(maps, os.path.basename(path) + ".map"), build)
        called = set().union(*(_checking_forms(o, ".symtab") for o in objects))
        if not objects:
            problems.append(f"{path}: its link map names none of its own objects below {build}")
        elif not called:
            problems.append(f"{path}: none of its own objects calls a checking form (__NAME_chk): "
                            "built without -D_FORTIFY_SOURCE?")
        for name in sorted(called - _checking_forms(path, ".dynsym")):
            problems.append(f"{path} does not import {name}, which its own objects call")
    return problems

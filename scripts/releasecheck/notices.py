"""THIRD-PARTY-NOTICES.txt, written (notices_text) and held (notices_cover,
check) against what each file shipped holds of others: the archives and
objects its linker map names, and the code a header brought in, which no
linker map shows.

A header library (utfcpp, dtl) is compiled into the objects that include
it: the maps name only archives and objects. The line tables of a program's
debug file do name it: every row of machine code carries the file it came
from. So the headers of others are the files outside the tree that have
rows, each owned by a Debian package, and the notices must name each such
package. Debug files of both kinds are read: ELF natively, PE (whose DWARF
sections bear long names from the COFF string table) from MinGW.

    python3 -m releasecheck.notices NAME=MAP ...
writes the notices for the files of one archive (NAME as shipped, MAP its
linker map, or for a module lld links its PDB), as make release ships them.
"""
import hashlib
import io
import os
import re
import struct
import subprocess
import sys

from elftools.dwarf.dwarfinfo import DebugSectionDescriptor, DwarfConfig, DWARFInfo
from elftools.elf.elffile import ELFFile

from releasecheck import pdb

DWARF_SECTIONS = ("info", "aranges", "abbrev", "frame", "eh_frame", "str", "loc", "ranges",
                  "line", "pubtypes", "pubnames", "addr", "str_offsets", "line_str",
                  "loclists", "rnglists", "sup", "gnu_debugaltlink")


def pe_sections(data):
    """{name: bytes} of a PE file, long names read from the string table."""
    pe_at = struct.unpack_from("<I", data, 0x3C)[0]
    _, count, _, symbols, symbol_count, optional_size, _ = struct.unpack_from("<HHIIIHH", data,
                                                                              pe_at + 4)
    strings = symbols + 18 * symbol_count
    table = pe_at + 24 + optional_size
    sections = {}
    for i in range(count):
        raw = data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode("ascii")
        if raw.startswith("/"):
            start = strings + int(raw[1:])
            raw = data[start:data.index(b"\0", start)].decode("ascii")
        virtual_size, _, raw_size, raw_at = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        sections[raw] = data[raw_at:raw_at + min(virtual_size or raw_size, raw_size)]
    return sections


def pe_dwarf(data):
    sections = pe_sections(data)

    def descriptor(short):
        name = ".eh_frame" if short == "eh_frame" else (
            ".gnu_debugaltlink" if short == "gnu_debugaltlink" else ".debug_" + short)
        if name not in sections:
            return None
        return DebugSectionDescriptor(io.BytesIO(sections[name]), name, 0, len(sections[name]), 0)

    config = DwarfConfig(little_endian=True, machine_arch="x86", default_address_size=4)
    return DWARFInfo(config, *(descriptor(s) for s in DWARF_SECTIONS))


def files_with_code(dwarf):
    """The path of every file that a row of a line table names."""
    found = set()
    for unit in dwarf.iter_CUs():
        program = dwarf.line_program_for_CU(unit)
        if program is None:
            continue
        header = program.header
        five = header.version >= 5
        folders = [d.decode() if isinstance(d, bytes) else d for d in header.include_directory]
        comp_dir = unit.get_top_DIE().attributes.get("DW_AT_comp_dir")
        top = comp_dir.value.decode() if comp_dir else "."
        used = {e.state.file for e in program.get_entries() if e.state and not e.state.end_sequence}
        for number in used:
            entry = header.file_entry[number if five else number - 1]
            index = entry.dir_index
            folder = folders[index] if five else (folders[index - 1] if index > 0 else top)
            found.add(os.path.join(top, folder, entry.name.decode()))
    return found


def read_dwarf(path):
    with open(path, "rb") as stream:
        data = stream.read()
    if data[:4] == b"\x7fELF":
        with open(path, "rb") as stream:
            return files_with_code(ELFFile(stream).get_dwarf_info())
    return files_with_code(pe_dwarf(data))


def others_headers(*debug_files):
    """[(package, header)] of every file with code outside the tree: the
    system's, in /usr."""
    headers = sorted({os.path.normpath(f) for d in debug_files for f in read_dwarf(d)
                      if os.path.normpath(f).startswith("/usr/")})
    owners = []
    for header in headers:
        found = subprocess.run(["dpkg", "-S", os.path.realpath(header)], capture_output=True,
                               text=True).stdout
        package = found.split(":")[0].split(",")[0].strip() if found else "(no package)"
        owners.append((package, header))
    return owners


def named_packages(notices):
    """The packages of the notices' licence sections: the line between two
    rules of "=", packages separated by ", "."""
    with open(notices, encoding="utf-8-sig") as text:
        lines = [line.rstrip("\r\n") for line in text]
    rule = "=" * 78
    named = set()
    for i in range(1, len(lines) - 1):
        if lines[i - 1] == rule and lines[i + 1] == rule:
            named.update(p.strip() for p in lines[i].split(","))
    return named


def check(notices, *debug_files):
    """Every package whose headers put code into the files has its licence
    section in the notices."""
    named = named_packages(notices)
    problems = []
    for package, header in others_headers(*debug_files):
        if package not in named:
            files = ", ".join(os.path.basename(d) for d in debug_files)
            problems.append(f"{files} hold code of {header}, of {package}, which {notices} does not name")
    return problems


# An input section of nonzero size and the file it came from; an archive's
# member follows its path in parentheses.
_INPUT = re.compile(r"0x[0-9a-f]+ +0x0*[1-9a-f][0-9a-f]* +(/.+?)(?:\(.*\))?$")


def linked_files(link_map):
    """The files of others a link took code from, by its memory map: those it
    put input sections of nonzero size from. Relative paths are the build's
    own; /DISCARD/ is left out. Of a module lld links, by its PDB, since
    lld's map names an archive's members without the archive."""
    if link_map.endswith(".pdb"):
        return pdb.object_files(link_map)
    found = set()
    on = discarded = False
    with open(link_map, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("Linker script and memory map"):
                on = True
                continue
            if not on:
                continue
            if line and not line[0].isspace():
                discarded = line.split()[0] == "/DISCARD/"
            match = None if discarded else _INPUT.search(line)
            if match:
                found.add(os.path.realpath(match.group(1)))
    return sorted(found)


def package_of(path):
    done = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    first = done.stdout.split("\n", 1)[0]
    return re.split("[:,]", first, maxsplit=1)[0] if done.returncode == 0 and first else None


def _listed(lines, name):
    listed = set()
    on = False
    for line in lines:
        if line == f"{name} links in:":
            on = True
        elif on and line.startswith("  "):
            listed.update(line.split())
        else:
            on = False
    return listed


def notices_cover(notices, name, link_map):
    """Every file of others LINK_MAP says NAME was linked with is listed for
    NAME, and the package that holds it has its licence's section."""
    with open(notices, encoding="utf-8-sig") as text:
        listed = _listed([line.rstrip("\r\n") for line in text], name)
    sections = named_packages(notices)
    files = linked_files(link_map)
    problems = [] if files else [f"{link_map}: the linker took code from no file of others"]
    for path in files:
        if os.path.basename(path) not in listed:
            problems.append(f"{notices}: {name} links {path}, not listed")
        package = package_of(path)
        if package not in sections:
            problems.append(f"{notices}: {name} links {path}, of {package or 'no package'}, whose licence has no section")
    return problems


# Only packages whose licences were looked at may be linked in: compiler
# runtimes and the C library's start files, whose copyright files hold the
# licences and the exceptions for linking them in; utfcpp (Boost Software
# License) and dtl (BSD, 3 clauses), header libraries; mingw-w64-common,
# MinGW's headers, of mingw-w64-i686-dev's licence. The Linux zelhost links
# libedit (BSD, 3 clauses) in, with what it takes of ncurses' libtinfo
# (MIT/X11) and of libbsd (strlcpy, ISC; vis and unvis, BSD); libmd is on
# the link line for libbsd (BSD, ISC).
REVIEWED = ("mingw-w64-i686-dev", "mingw-w64-common", "gcc-mingw-w64-i686-posix", "g++-mingw-w64-i686-posix",
            "libgcc-12-dev", "libstdc++-12-dev", "libc6-dev", "libutfcpp-dev", "libdtl-dev",
            "libedit-dev", "libncurses-dev", "libbsd-dev", "libmd-dev")

PREAMBLE = """THIRD-PARTY NOTICES

zeltext's own code is under the MIT License (LICENSE). The compiler links
code of others into the files below: its runtime libraries and start files,
and the code of the headers of others that the files were compiled with
(header libraries), as the Debian packages named hold them. Each package's
licence follows, as Debian ships it (/usr/share/doc/PACKAGE/copyright);
those texts describe whole source packages, of which only the files listed
here are in.

"""


class Unreviewed(Exception):
    """What stops the notices: code of others whose licence is not reviewed."""


def debug_file_of(link_map):
    """The debug file beside a linker map (NAME.debug) or a PDB."""
    if link_map.endswith(".pdb"):
        return link_map[:-len(".pdb")] + ".dll.debug"
    return link_map[:-len(".map")] + ".debug"


def others_code(pairs):
    """[(name, file, package)] of the files of others each NAME=MAP was
    linked with, and [(name, package, header)] of the headers of others with
    code in it, by its debug file when there is one."""
    links, headers = [], []
    for pair in pairs:
        name, link_map = pair.split("=", 1)
        for path in linked_files(link_map):
            package = package_of(path)
            if package is None:
                raise Unreviewed(f"notices: no Debian package holds {path}")
            if package not in REVIEWED:
                raise Unreviewed(f"notices: {name} links {path}, of {package}, whose licence is not reviewed")
            links.append((name, os.path.basename(path), package))
        debug = debug_file_of(link_map)
        if not os.path.isfile(debug):
            continue
        for package, header in others_headers(debug):
            if package not in REVIEWED:
                raise Unreviewed(f"notices: {name} holds code of {header}, of {package}, whose licence is not reviewed")
            headers.append((name, package, header))
    return links, headers


def _filled(words):
    """WORDS filled to 76 columns as fmt fills them, each line indented."""
    done = subprocess.run(["fmt", "-w", "76"], input="".join(w + "\n" for w in words), capture_output=True,
                          text=True, check=True)
    return "".join("  " + line + "\n" for line in done.stdout.splitlines())


def _licences(packages):
    """[(copyright file, "package, package")]: one a copyright text, named
    by its first path, several packages sharing one."""
    by_text = {}
    for package in sorted(set(packages)):
        path = os.path.realpath(f"/usr/share/doc/{package}/copyright")
        with open(path, "rb") as text:
            digest = hashlib.sha256(text.read()).hexdigest()
        first, named = by_text.get(digest, (path, []))
        by_text[digest] = (min(first, path), named + [package])
    return sorted((path, ", ".join(named)) for path, named in by_text.values())


def notices_text(*pairs):
    """The notices for the files of one archive, each NAME=MAP."""
    links, headers = others_code(pairs)
    text = PREAMBLE
    files = {}
    for name, file, _ in links:
        files.setdefault(name, []).append(file)
    for name in sorted(files, key=lambda n: f"{n}: {' '.join(files[n])}"):
        text += f"{name} links in:\n" + _filled(files[name])
    # The packages whose headers put code into each file.
    for name in sorted({h[0] for h in headers}):
        text += f"{name} holds code of headers of:\n" + _filled(sorted({p for n, p, _ in headers if n == name}))
    text += "\n"
    for path, named in _licences([p for _, _, p in links] + [p for _, p, _ in headers]):
        with open(path, encoding="utf-8", errors="surrogateescape") as licence:
            text += f"{'=' * 78}\n{named}\n{'=' * 78}\n\n{licence.read()}\n"
    return text


if __name__ == "__main__":
    try:
        sys.stdout.buffer.write(notices_text(*sys.argv[1:]).encode("utf-8", "surrogateescape"))
    except Unreviewed as stop:
        sys.exit(str(stop))

"""The plug-in's debug file names its sources by their path in the tree, a
file that exists: addr2line turns User5's address into plugin/user5.cpp
and a line, as a user with a crash address and the release's debug file
does."""
import os
import re
import subprocess

import pefile
from elftools.elf.elffile import ELFFile

SOURCE = "plugin/user5.cpp"


def export_address(library, name):
    """NAME's address as LIBRARY exports it, with a PE image's base, as a
    crash address has it; None when it exports no NAME."""
    with open(library, "rb") as f:
        if f.read(4) == b"\x7fELF":
            f.seek(0)
            symbols = ELFFile(f).get_section_by_name(".dynsym")
            found = [s["st_value"] for s in symbols.iter_symbols() if s.name == name and s["st_shndx"] != "SHN_UNDEF"]
            return found[0] if found else None
    pe = pefile.PE(library, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
    exported = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    found = [s.address for s in exported.symbols if s.name == name.encode()] if exported else []
    return pe.OPTIONAL_HEADER.ImageBase + found[0] if found else None


def names_source(addr2line, debug, tree):
    """DEBUG is the library's debug file, beside it as NAME.debug; TREE the
    sources' folder."""
    library = debug[:-len(".debug")]
    address = export_address(library, "User5")
    if address is None:
        return [f"{library} exports no User5"]
    said = subprocess.run([addr2line, "-e", debug, f"{address:#x}"], capture_output=True, text=True).stdout.strip()
    if not re.fullmatch(re.escape(SOURCE) + r":[1-9]\d*( .*)?", said):
        return [f"User5 at {address:#x} is {said or 'nothing'}, not {SOURCE}:LINE"]
    if not os.path.isfile(os.path.join(tree, said.split(":")[0])):
        return [f"{said} names no file of {tree}"]
    print(f"User5 at {address:#x}: {said}")
    return []

"""The PDB beside a Windows module, as a Windows debugger takes it: the
module's CodeView record (RSDS) names the PDB by its bare file name and holds
its GUID and age, a debugger refuses a PDB whose own differ, and the PDB's
publics name the module's functions, so that an address in the module is
shown as a function of it, not as the nearest export plus an offset.
"""
import os
import struct
import subprocess

import pefile

MSF_MAGIC = b"Microsoft C/C++ MSF 7.00\r\n\x1aDS\0\0\0"
# The stream that holds the PDB's version, time, age and GUID.
INFO_STREAM = 1
PDBUTIL = "llvm-pdbutil-14"


def codeview_record(dll):
    """The module's RSDS record as (GUID bytes, age, file name), or None."""
    pe = pefile.PE(dll, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DEBUG"]])
    for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
        record = entry.entry
        if record is not None and getattr(record, "CvSignature", None) == b"RSDS":
            guid = pe.get_data(entry.struct.AddressOfRawData + 4, 16)
            return guid, record.Age, record.PdbFileName.rstrip(b"\0").decode("utf-8", "replace")
    return None


def beside(dll):
    """The PDB the module's record names, in the module's folder, where a
    debugger looks first; None without a record or such a file."""
    record = codeview_record(dll)
    path = os.path.join(os.path.dirname(dll), os.path.basename(record[2].replace("\\", "/"))) if record else None
    return path if path and os.path.isfile(path) else None


def stream(data, number):
    """The bytes of one stream of an MSF file (the container a PDB is)."""
    if not data.startswith(MSF_MAGIC):
        raise ValueError("not an MSF 7.00 file")
    block_size, _, _, directory_size, _, map_block = struct.unpack_from("<6I", data, len(MSF_MAGIC))

    def blocks(indices, size):
        return b"".join(data[i * block_size : (i + 1) * block_size] for i in indices)[:size]

    directory_blocks = -(-directory_size // block_size)
    indices = struct.unpack_from("<%dI" % directory_blocks, data, map_block * block_size)
    directory = blocks(indices, directory_size)
    count = struct.unpack_from("<I", directory)[0]
    sizes = struct.unpack_from("<%dI" % count, directory, 4)
    at = 4 + 4 * count
    for index, size in enumerate(sizes):
        size = 0 if size == 0xFFFFFFFF else size
        taken = -(-size // block_size)
        if index == number:
            return blocks(struct.unpack_from("<%dI" % taken, directory, at), size)
        at += 4 * taken
    raise ValueError("no stream %d" % number)


def identity(pdb):
    """The PDB's (GUID bytes, age), from its info stream."""
    with open(pdb, "rb") as f:
        info = stream(f.read(), INFO_STREAM)
    _, _, age = struct.unpack_from("<3I", info)
    return info[12:28], age


def matches(dll, pdb):
    """The module's CodeView record names this PDB, bare, with its GUID and age."""
    record = codeview_record(dll)
    if record is None:
        return ["%s has no CodeView record in its debug directory: no debugger finds a PDB for it" % dll]
    guid, age, name = record
    problems = []
    if name != os.path.basename(pdb):
        problems.append("%s: its CodeView record names the PDB %r, want the bare %r" % (dll, name, os.path.basename(pdb)))
    try:
        pdb_guid, pdb_age = identity(pdb)
    except (OSError, ValueError, struct.error) as error:
        return problems + ["%s: cannot read its GUID and age: %s" % (pdb, error)]
    if (pdb_guid, pdb_age) != (guid, age):
        problems.append(
            "%s is not the PDB of %s: it holds GUID %s age %d, the module's record GUID %s age %d"
            % (pdb, dll, pdb_guid.hex(), pdb_age, guid.hex(), age)
        )
    return problems


def _dump(pdb, what):
    run = subprocess.run([PDBUTIL, "dump", what, pdb], capture_output=True, text=True)
    if run.returncode != 0:
        raise OSError("%s cannot read it: %s" % (PDBUTIL, run.stderr.strip()))
    return run.stdout.splitlines()


def publics(pdb):
    """Each public's name, to its (section number from 1, offset)."""
    found = {}
    lines = _dump(pdb, "-publics")
    for line, below in zip(lines, lines[1:]):
        if "S_PUB32" in line and line.endswith("`") and "addr = " in below:
            section, offset = below.rsplit("addr = ", 1)[1].split(":")
            found[line.rsplit("`", 2)[1]] = int(section), int(offset)
    return found


def has_publics(pdb, *names):
    """The PDB's publics hold each of the names (decorated, as _User5)."""
    try:
        found = publics(pdb)
    except OSError as error:
        return ["%s: %s" % (pdb, error)]
    return ["%s: no public %s" % (pdb, name) for name in names if name not in found]


def public_address(dll, pdb, name):
    """The address of a public in the loaded DLL, image base included, as
    objdump shows it; None if the PDB has no such public."""
    at = publics(pdb).get(name)
    if at is None:
        return None
    pe = pefile.PE(dll, fast_load=True)
    return pe.OPTIONAL_HEADER.ImageBase + pe.sections[at[0] - 1].VirtualAddress + at[1]


def object_files(pdb):
    """The object file of each of the PDB's modules, or the archive it came
    from, by its absolute path: the files of others the link took; the
    build's own are named relative."""
    found = set()
    for line in _dump(pdb, "-modules"):
        line = line.strip()
        if line.startswith("Obj: `/"):
            found.add(os.path.realpath(line[len("Obj: `"):line.rindex("`")]))
    return sorted(found)


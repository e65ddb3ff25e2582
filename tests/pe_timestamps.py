"""Prints every time stamp a PE file holds that is not 0, one per line, named
by its place: the file header, and the export, import, resource and debug
directories (each resource table at every depth). A reproducible build holds
none, so any line is a fault, and the status is then 1.
    pe_timestamps.py FILE
"""
import sys

import pefile


def resource_stamps(directory, path):
    yield path, directory.struct.TimeDateStamp
    for entry in directory.entries:
        if hasattr(entry, "directory"):
            name = str(entry.name) if entry.name else str(entry.id)
            yield from resource_stamps(entry.directory, path + "/" + name)


def stamps(pe):
    yield "file header", pe.FILE_HEADER.TimeDateStamp
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        yield "export directory", pe.DIRECTORY_ENTRY_EXPORT.struct.TimeDateStamp
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        yield "import directory entry of " + entry.dll.decode(), entry.struct.TimeDateStamp
    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        yield from resource_stamps(pe.DIRECTORY_ENTRY_RESOURCE, "resource directory")
    for index, entry in enumerate(getattr(pe, "DIRECTORY_ENTRY_DEBUG", [])):
        yield "debug directory entry %d" % index, entry.struct.TimeDateStamp


def main():
    path = sys.argv[1]
    found = [(place, stamp) for place, stamp in stamps(pefile.PE(path)) if stamp != 0]
    for place, stamp in found:
        print("%s: TimeDateStamp of the %s is 0x%08x, want 0" % (path, place, stamp))
    return 1 if found else 0


sys.exit(main())

"""The CheckSum of a PE file's optional header, which Windows verifies for
drivers and some loaders and tools report: it must be the one the file's
bytes give, not 0 nor a stale one left by a tool that changed the file.
"""
import pefile


def right(path):
    pe = pefile.PE(path, fast_load=True)
    stored = pe.OPTIONAL_HEADER.CheckSum
    computed = pe.generate_checksum()
    if stored != computed:
        return ["%s: its PE checksum is 0x%08x, its bytes give 0x%08x" % (path, stored, computed)]
    return []

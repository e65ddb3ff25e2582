"""Copies a program with its manifest's activeCodePage element blanked out,
as Windows before 10 version 1903 reads that manifest: there the ANSI code
page stays the system's, so only the wide API opens names beyond it. The
element becomes spaces of its length, so that no offset in the file moves.
    without_code_page.py PROGRAM COPY
"""
import re
import sys


def main():
    source, copy = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        data = f.read()
    found = re.findall(rb"<activeCodePage[^>]*>[^<]*</activeCodePage>", data)
    if len(found) != 1:
        print("%s: %d activeCodePage elements, want 1" % (source, len(found)))
        return 1
    with open(copy, "wb") as f:
        f.write(data.replace(found[0], b" " * len(found[0])))
    return 0


sys.exit(main())

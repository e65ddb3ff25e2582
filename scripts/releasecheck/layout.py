"""Where the release check finds what it holds, relative to the tree's top:
the tested builds, Wine's prefixes, and its own folder."""
import os

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WORK = "build/release-check"
W32 = "build/win32/bin"
NAT = "build/native/bin"
WINE_RUN = os.path.join(TOP, "scripts/wine-run.sh")
WINE_PREFIX = os.path.join(TOP, "build/win32/wineprefix")
WINE_PREFIX_OLDEST = os.path.join(TOP, "build/win32/wineprefix-oldest")
OBJDUMP = "i686-w64-mingw32-objdump"

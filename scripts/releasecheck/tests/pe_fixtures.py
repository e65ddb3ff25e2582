"""Small Win32 modules made as the build makes the real ones (or as a
weakened build would), for the cases of pe and imports."""
import os

from scratch import run, write

OPS = ("DBGetVar", "QVFindVar", "QVReadInt", "QVReadString", "QVWriteInt2")
CC = "i686-w64-mingw32-gcc"
OBJCOPY = "i686-w64-mingw32-objcopy"
OBJDUMP = "i686-w64-mingw32-objdump"
HARDENED = ("-Wl,--dynamicbase,--nxcompat,--no-seh,--no-insert-timestamp",)
# The Windows each module asks for, and the plug-in's base, as the build sets them.
XP = ("-Wl,--major-os-version=5,--minor-os-version=1,--major-subsystem-version=5,--minor-subsystem-version=1",)
SEVEN = ("-Wl,--major-os-version=6,--minor-os-version=1,--major-subsystem-version=6,--minor-subsystem-version=1",)
PLUGIN_HEADER = XP + ("-Wl,--image-base=0x70840000",)
TABLE = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tests", "windows_imports.txt")
LLD_LAUNCHER = os.path.join(os.path.dirname(__file__), "..", "..", "..", "cmake", "lld-for-mingw.sh")

VERSION_RC = """1 VERSIONINFO
FILEVERSION 1,2,0,0
PRODUCTVERSION 1,2,0,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "FileDescription", "%(description)s"
      VALUE "FileVersion", "1.2.0"
      VALUE "ProductVersion", "1.2.0"
      VALUE "ProductName", "zeltext"
      VALUE "OriginalFilename", "%(name)s"
      VALUE "LegalCopyright", "Copyright (c) 2026 the zeltext authors"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
"""

MANIFEST = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3"><security><requestedPrivileges>
    <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
  </requestedPrivileges></security></trustInfo>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1"><application>
    <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
    <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
    <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
    <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
  </application></compatibility>
  <application xmlns="urn:schemas-microsoft-com:asm.v3"><windowsSettings>
    <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
    <longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>
  </windowsSettings></application>
</assembly>
"""

RUNTIME_C = "".join(f"__declspec(dllexport) int {op}(void *a, void *b) {{ return a == b; }}\n" for op in OPS)

# Two frames that call the cookie failure routine, as protected frames do.
PLUGIN_C = "".join(f"__declspec(dllimport) int {op}(void *a, void *b);\n" for op in OPS) + """
#include <windows.h>
__attribute__((noinline)) void __stack_chk_fail(void) { for (;;) __asm__ volatile(""); }
__declspec(dllexport) int User5(void *r, int c) {
  if (c == 9) __stack_chk_fail();
  return DBGetVar(r, 0) + QVFindVar(r, 0) + QVReadInt(r, 0) + %(extra)s;
}
__declspec(dllexport) int User6(void *r, int c) {
  if (c == 8) __stack_chk_fail();
  return QVReadString(r, 0) + QVWriteInt2(r, 0) + (int)GetCurrentProcessId();
}
"""


def resource(folder, name, description="zeltext", manifest=None):
    rc = VERSION_RC % {"name": name, "description": description}
    if manifest is not None:
        write(folder / "app.manifest", manifest)
        rc += '1 24 "app.manifest"\n'
    write(folder / f"{name}.rc", rc)
    run("i686-w64-mingw32-windres", f"{name}.rc", "-O", "coff", "-o", f"{name}.res.o", cwd=folder)
    return f"{name}.res.o"


def split(folder, name):
    env = {**os.environ, "SOURCE_DATE_EPOCH": "0"}
    run(OBJCOPY, "--only-keep-debug", name, f"{name}.debug", cwd=folder, env=env)
    run(OBJCOPY, "--strip-all", f"--add-gnu-debuglink={name}.debug", name, cwd=folder, env=env)


def runtime(folder, description="the stand-in runtime, not for deployment"):
    write(folder / "quorvex.c", RUNTIME_C)
    res = resource(folder, "QUORVEX.dll", description)
    run(CC, "-g", "-shared", "-o", "QUORVEX.dll", "quorvex.c", res, "-Wl,--out-implib,libquorvex.a", *HARDENED,
        *SEVEN, cwd=folder)
    split(folder, "QUORVEX.dll")
    return str(folder / "QUORVEX.dll")


def plugin(folder, name="zeltext.dll", extra="0", flags=HARDENED, strip=True, lld=True, header=PLUGIN_HEADER):
    """The plug-in: its exports, its imports of the host's operations and of
    GetCurrentProcessId (and EXTRA's), a version resource, split; linked by
    lld, as the build links it, with its PDB beside it (or by GNU ld, which
    keeps a symbol table), and HEADER's base and Windows."""
    if not (folder / "libquorvex.a").exists():
        runtime(folder)
    write(folder / "plugin.c", PLUGIN_C % {"extra": extra})
    run(CC, "-g", "-O2", "-c", "-o", "plugin.o", "plugin.c", cwd=folder)
    pdb = os.path.splitext(name)[0] + ".pdb"
    link = ("sh", LLD_LAUNCHER, "clang++-14", CC, f"-Wl,--pdb={pdb}", f"-Wl,--Xlink=-pdbaltpath:{pdb}",
            "-Wl,--Xlink=-pdbsourcepath:.") if lld else (CC,)
    run(*link, "-g", "-shared", "-o", name, "plugin.o", resource(folder, name), "-L.", "-lquorvex", *flags,
        *header, cwd=folder)
    if strip:
        split(folder, name)
    return str(folder / name)


def program(folder, manifest=MANIFEST, name="zelhost.exe"):
    write(folder / "main.c", "int main(void) { return 0; }\n")
    run(CC, "-g", "-o", name, "main.c", resource(folder, name, manifest=manifest), *HARDENED, *SEVEN,
        cwd=folder)
    split(folder, name)
    return str(folder / name)

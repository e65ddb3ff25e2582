// The version a shipped ELF file carries, as an ELF note (name "zeltext",
// type 1, the version text as its descriptor): the plug-in's, which a host
// and zelhost read, and the stand-in runtime's. It is allocated, so it lies
// in a PT_NOTE segment of the loaded library, where it can be read without
// any symbol: each library exports what it must and nothing else. The
// Win32 builds carry their version in a VERSIONINFO resource instead.
#include "zel_version.h"

asm(".pushsection .note.zeltext,\"a\",@note\n"
    ".balign 4\n"
    ".long 2f - 1f\n"  // name size
    ".long 4f - 3f\n"  // descriptor size
    ".long 1\n"        // type: version
    "1: .asciz \"zeltext\"\n"
    "2: .balign 4\n"
    "3: .asciz \"" ZEL_VERSION
    "\"\n"
    "4: .balign 4\n"
    ".popsection\n");

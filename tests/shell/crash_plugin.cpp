// A plug-in that crashes on purpose, for zelhost's crash report: User6
// writes to address 0x10, User5 divides by its count (so a count of 0 is an
// arithmetic fault) and otherwise gives the empty text; a count of -1 aborts,
// as a failed assert does, and -2 exits with 7. Built twice: with a version
// (9.8.7) and without one.
#include <cstdint>
#include <cstdlib>

#include "host_records.h"

#if defined(_WIN32)
#define CRASH_EXPORT extern "C" __declspec(dllexport)
#else
#define CRASH_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#if defined(CRASH_VERSIONED) && !defined(_WIN32)
asm(".pushsection .note.zeltext,\"a\",@note\n"
    ".balign 4\n"
    ".long 2f - 1f\n"
    ".long 4f - 3f\n"
    ".long 1\n"
    "1: .asciz \"zeltext\"\n"
    "2: .balign 4\n"
    "3: .asciz \"9.8.7\"\n"
    "4: .balign 4\n"
    ".popsection\n");
#endif

// The division must reach the processor, even in a sanitized build.
CRASH_EXPORT __attribute__((no_sanitize("undefined"))) void User5(HostValue* result, int32_t argc,
                                                                  HostValue** argv) {
  result->type = TYPE_STRING;
  result->text[0] = u'\0';
  volatile int32_t count = argc >= 2 ? argv[1]->integer : 1;
  if (count == -1) std::abort();
  if (count == -2) std::exit(7);
  volatile int32_t quotient = 100 / count;
  static_cast<void>(quotient);
}

CRASH_EXPORT void User6(HostValue* result, int32_t, HostValue**) {
  result->type = TYPE_INTEGER;
  result->integer = 0;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): an address no program owns
  int32_t* volatile target = reinterpret_cast<int32_t*>(uintptr_t{0x10});
  *target = 1;
}

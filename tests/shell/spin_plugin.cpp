// A plug-in whose User5 never returns, for zelhost's time limit and a
// worker's end with its parent: it spins, as a plug-in caught in a loop
// does. On Windows it first sets the event "zelspin-PID" (PID its
// process's), so that a test sees it spin. User6 gives 0 at once.
#include <cstdint>
#include <string>

#include "host_records.h"

#if defined(_WIN32)
#include <windows.h>
#define SPIN_EXPORT extern "C" __declspec(dllexport)
#else
#define SPIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

SPIN_EXPORT void User5(HostValue* result, int32_t, HostValue**) {
  result->type = TYPE_STRING;
  result->text[0] = u'\0';
#if defined(_WIN32)
  const std::string name = "zelspin-" + std::to_string(GetCurrentProcessId());
  SetEvent(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
#endif
  volatile bool spinning = true;
  while (spinning) {
  }
}

SPIN_EXPORT void User6(HostValue* result, int32_t, HostValue**) {
  result->type = TYPE_INTEGER;
  result->integer = 0;
}

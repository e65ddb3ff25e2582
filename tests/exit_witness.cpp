// A DLL that tells on standard error whether its unload code ran: its static
// destructor and its DllMain at DLL_PROCESS_DETACH each write a line. A
// process that ends on a smashed stack must run neither.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

namespace {

struct DestructorWitness {
  DestructorWitness() = default;
  DestructorWitness(const DestructorWitness&) = delete;
  DestructorWitness& operator=(const DestructorWitness&) = delete;
  ~DestructorWitness() { std::fputs("exit witness: static destructor ran\n", stderr); }
};

const DestructorWitness g_witness;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE /*dll*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_DETACH) std::fputs("exit witness: DLL_PROCESS_DETACH ran\n", stderr);
  return TRUE;
}

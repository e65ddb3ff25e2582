// Stack cookies for the DLL's own code. The toolchain's libssp would seed its
// guard through ADVAPI32, which the plug-in must not import; this seeds it from
// KERNEL32 alone, as the Windows C runtime seeds its cookie, and ends the
// process at once when a frame finds its copy changed.
#include "stack_guard.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

constexpr DWORD STACK_BUFFER_OVERRUN = 0xC0000409;  // STATUS_STACK_BUFFER_OVERRUN

// The guard's sources as Windows gives them, each call inlined.
struct Win32System {
  __attribute__((no_stack_protector)) static void Time(std::uint32_t& low, std::uint32_t& high) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    low = now.dwLowDateTime;
    high = now.dwHighDateTime;
  }
  __attribute__((no_stack_protector)) static void Counter(std::uint32_t& low, std::uint32_t& high) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    low = counter.LowPart;
    high = static_cast<DWORD>(counter.HighPart);
  }
  __attribute__((no_stack_protector)) static std::uint32_t ProcessId() {
    return GetCurrentProcessId();
  }
  __attribute__((no_stack_protector)) static std::uint32_t ThreadId() {
    return GetCurrentThreadId();
  }
  __attribute__((no_stack_protector)) static std::uint32_t Ticks() { return GetTickCount(); }
};

// Unprotected itself: the guard changes while it runs. It runs among the
// constructors at load, called from the C runtime's startup, so no protected
// frame of ours is live to find its copy stale.
__attribute__((constructor, no_stack_protector)) void SeedStackGuard() {
  __stack_chk_guard = StackGuardFrom(Win32System{});
}

}  // namespace

std::uintptr_t __stack_chk_guard = INITIAL_STACK_GUARD;

// No unwinding, no handler, no message: the stack cannot be trusted.
__attribute__((no_stack_protector)) void __stack_chk_fail() {
  TerminateProcess(GetCurrentProcess(), STACK_BUFFER_OVERRUN);
  __builtin_trap();
}

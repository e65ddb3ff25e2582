// Stack cookies for the DLL's own code. The toolchain's libssp would seed its
// guard through ADVAPI32, which the plug-in must not import; this seeds it from
// KERNEL32 alone, as the Windows C runtime seeds its cookie, and ends the
// process at once when a frame finds its copy changed.
#include "stack_guard.h"
#include "stack_guard_win32.h"

namespace {

constexpr DWORD STACK_BUFFER_OVERRUN = 0xC0000409;  // STATUS_STACK_BUFFER_OVERRUN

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

// A fault inside a plug-in call ends zelhost at once with status 3, after
// one line on standard error: "WHERE: the plug-in crashed in User6: invalid
// memory access at address 0x10 (SIGSEGV)". Going on is not safe, since the
// fault may have damaged the host's state; everything printed before the
// call is already out, since the session flushes before each call.
#pragma once

#include <cstddef>
#include <string>

constexpr int CRASH_STATUS = 3;

// Once, before the first call: the signal handlers (natively) on a stack of
// their own. On Win32 nothing is needed until a call is armed.
void InstallCrashGuard();

// Where the crash line goes instead of standard error (a --check worker
// sends it to its parent): called from the signal handler or exception
// filter, so it may only write.
using LastWords = void (*)(void* context, const char* line, size_t length);
void SendCrashLineTo(LastWords write, void* context);

// Arms the guard for the one plug-in call made while it lives. The message's
// beginning is built here, so that the handler only has to add the fault.
class GuardedCall {
 public:
  GuardedCall(const std::string& where, const char* function);
  ~GuardedCall();
  GuardedCall(const GuardedCall&) = delete;
  GuardedCall& operator=(const GuardedCall&) = delete;
};

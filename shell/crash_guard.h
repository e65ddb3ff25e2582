// A fault inside a plug-in call ends zelhost at once with status 3, after
// one line on standard error: "WHERE: the plug-in crashed in User6: invalid
// memory access at address 0x10 (SIGSEGV)". Going on is not safe, since the
// fault may have damaged the host's state; everything printed before the
// call is already out, since the session flushes before each call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int CRASH_STATUS = 3;

// Once, before the first call: the signal handlers (natively) on a stack of
// their own. On Win32 nothing is needed until a call is armed.
void InstallCrashGuard();

// In a --check worker: the crash line goes to its parent as a frame on
// channel (child_process.h) instead of to standard error, after the frames
// in unsent, which are complete whenever a plug-in call runs.
void SendCrashLineTo(intptr_t channel, const std::string& unsent);

// text with what varies between runs and builds in each crash line (the
// address, the signal or exception code) masked, for comparing a recorded
// crash: where it struck, in which function and what happened stay.
std::string MaskedCrashLines(std::string_view text);

// Arms the guard for the one plug-in call made while it lives. The message's
// beginning is built here, so that the handler only has to add the fault.
class GuardedCall {
 public:
  GuardedCall(const std::string& where, const char* function);
  ~GuardedCall();
  GuardedCall(const GuardedCall&) = delete;
  GuardedCall& operator=(const GuardedCall&) = delete;
};

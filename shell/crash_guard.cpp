// Catches a fault during a plug-in call, natively by signal and on Win32 by
// exception filter, and reports it in one line before zelhost ends.
#include "crash_guard.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "crash_line.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// Only plain memory work from here to the handlers: nothing that allocates,
// locks or touches a stream, since a fault may strike anywhere.
char g_message[1024];
size_t g_prefix_length = 0;
LastWords g_last_words = nullptr;  // where a --check worker sends the line, if this is one
void* g_last_words_context = nullptr;

size_t Append(size_t at, const char* text) {
  while (*text != '\0' && at < sizeof g_message - 1) g_message[at++] = *text++;
  return at;
}

size_t AppendHex(size_t at, uintptr_t value) {
  char digits[2 * sizeof value];
  size_t count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  at = Append(at, "0x");
  while (count > 0 && at < sizeof g_message - 1) g_message[at++] = digits[--count];
  return at;
}

// The whole line: prefix, what happened, where, and the platform's own code.
size_t Describe(const char* what, uintptr_t address, const char* code_name, uintptr_t code) {
  size_t at = Append(g_prefix_length, what);
  at = Append(at, AT_ADDRESS.data());
  at = AppendHex(at, address);
  at = Append(at, " (");
  at = code_name ? Append(at, code_name) : AppendHex(Append(at, "exception "), code);
  at = Append(at, ")\n");
  return at;
}

// The line to standard error, or where a worker sends it.
void Send(size_t length) {
  if (g_last_words != nullptr) {
    g_last_words(g_last_words_context, g_message, length);
    return;
  }
#if defined(_WIN32)
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), g_message, static_cast<DWORD>(length), &written,
            nullptr);
#else
  for (size_t done = 0; done < length;) {
    const ssize_t wrote = write(STDERR_FILENO, g_message + done, length - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
#endif
}

#if defined(_WIN32)

LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;

const char* WhatHappened(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return "invalid memory access";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
      return "arithmetic fault";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    default:
      return "exception";
  }
}

// Reached only for an exception nothing else handled, which is a crash.
LONG WINAPI OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  const DWORD code = record.ExceptionCode;
  // For a memory fault the address that matters is the one accessed.
  const bool memory = (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_IN_PAGE_ERROR) &&
                      record.NumberParameters >= 2;
  const uintptr_t address = memory ? static_cast<uintptr_t>(record.ExceptionInformation[1])
                                   : reinterpret_cast<uintptr_t>(record.ExceptionAddress);
  Send(Describe(WhatHappened(code), address, nullptr, code));
  TerminateProcess(GetCurrentProcess(), CRASH_STATUS);
  return EXCEPTION_CONTINUE_SEARCH;
}

void Arm() {
  g_previous = SetUnhandledExceptionFilter(OnException);
}

void Disarm() {
  SetUnhandledExceptionFilter(g_previous);
}

#else

constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[sizeof SIGNALS / sizeof SIGNALS[0]];
volatile sig_atomic_t g_armed = 0;
alignas(16) char g_stack[64 * 1024];  // a stack overflow leaves none to run on

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    default:
      return "SIGILL";
  }
}

const char* WhatHappened(int signal) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      return "invalid memory access";
    case SIGFPE:
      return "arithmetic fault";
    default:
      return "illegal instruction";
  }
}

void OnSignal(int signal, siginfo_t* info, void*) {
  if (g_armed == 0) {
    // Not the plug-in's: put back what was there; the fault strikes again.
    for (size_t i = 0; i < sizeof SIGNALS / sizeof SIGNALS[0]; ++i) {
      if (SIGNALS[i] == signal) sigaction(signal, &g_previous[i], nullptr);
    }
    return;
  }
  Send(Describe(WhatHappened(signal), reinterpret_cast<uintptr_t>(info->si_addr),
                SignalName(signal), 0));
  _exit(CRASH_STATUS);
}

void Arm() {
  g_armed = 1;
}

void Disarm() {
  g_armed = 0;
}

#endif

}  // namespace

void InstallCrashGuard() {
#if !defined(_WIN32)
  stack_t stack{};
  stack.ss_sp = g_stack;
  stack.ss_size = sizeof g_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof SIGNALS / sizeof SIGNALS[0]; ++i) {
    sigaction(SIGNALS[i], &action, &g_previous[i]);
  }
#endif
}

void SendCrashLineTo(LastWords write, void* context) {
  g_last_words_context = context;
  g_last_words = write;
}

GuardedCall::GuardedCall(const std::string& where, const char* function) {
  g_prefix_length = 0;
  g_prefix_length =
      Append(Append(Append(Append(0, where.c_str()), CRASHED_IN.data()), function), ": ");
  Arm();
}

GuardedCall::~GuardedCall() {
  Disarm();
}

// Catches a fault during a plug-in call, natively by signal and on Win32 by
// exception filter, and reports it in one line before zelhost ends.
#include "crash_guard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "check_frames.h"
#include "child_process.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view CRASHED_IN = ": the plug-in crashed in ";
constexpr std::string_view AT_ADDRESS = " at address ";

// Only plain memory work from here to the handlers: nothing that allocates,
// locks or touches a stream, since a fault may strike anywhere.
char g_message[1024];
size_t g_prefix_length = 0;
intptr_t g_frames = -1;                 // a --check worker's channel to its parent, if this is one
const std::string* g_unsent = nullptr;  // the frames it has not sent yet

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

// The line to standard error, or as a frame to the parent of a worker.
void Send(size_t length) {
  if (g_frames != -1) {
    WriteChannel(g_frames, g_unsent->data(), g_unsent->size());
    char header[frame::HEADER_MAX];
    WriteChannel(g_frames, header, FrameHeader(frame::CRASH, length, header));
    WriteChannel(g_frames, g_message, length);
    return;
  }
#if defined(_WIN32)
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), g_message, static_cast<DWORD>(length), &written,
            nullptr);
#else
  WriteChannel(STDERR_FILENO, g_message, length);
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

namespace {

// A line that says a crash keeps all but the address's digits and what is
// in the parentheses that end it.
std::string MaskedLine(std::string_view line) {
  constexpr size_t NONE = std::string_view::npos;
  const size_t crashed = line.find(CRASHED_IN);
  const size_t address = crashed == NONE ? NONE : line.find(AT_ADDRESS, crashed);
  const size_t code = address == NONE ? NONE : line.find(" (", address + AT_ADDRESS.size());
  const size_t close = line.rfind(')');
  if (code == NONE || close == NONE || close < code) return std::string(line);
  return std::string(line.substr(0, address + AT_ADDRESS.size())) + "0x? (?" +
         std::string(line.substr(close));
}

}  // namespace

std::string MaskedCrashLines(std::string_view text) {
  if (text.find(CRASHED_IN) == std::string_view::npos) return std::string(text);
  std::string masked;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    masked += MaskedLine(text.substr(at, end - at));
    if (end < text.size()) masked += '\n';
    at = end + 1;
  }
  return masked;
}

void SendCrashLineTo(intptr_t channel, const std::string& unsent) {
  g_unsent = &unsent;
  g_frames = channel;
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

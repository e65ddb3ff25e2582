// The Win32 stack guard's sources as Windows gives them: the calls a load
// makes to seed the guard, each inlined, apart so that a test can hold each
// to the system's own value.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

// Each source as the system gives it, whole.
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

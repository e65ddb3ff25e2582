// The stack guard of the Win32 plug-in: the word every protected frame keeps
// a copy of, the value it holds until load replaces it, and how load draws
// the new value from what the system gives it.
#pragma once

#include <cstdint>

// The Windows C runtime's own default cookie; no frame should trust it.
inline constexpr std::uintptr_t INITIAL_STACK_GUARD = 0xBB40E64E;

// What a load reads from the system to seed the guard, each as the system
// gives it.
struct StackGuardSources {
  std::uint32_t time_low;  // the system time, a FILETIME's two halves
  std::uint32_t time_high;
  std::uint32_t process_id;
  std::uint32_t thread_id;
  std::uint32_t ticks;        // milliseconds since the system started
  std::uint32_t counter_low;  // the performance counter's two halves
  std::uint32_t counter_high;
};

// The guard drawn from the sources: all of them mixed, but never the
// well-known initial value, and never a guard with its high half zero, which
// a short overrun could rebuild. Unprotected, as the seeding that calls it
// must be: the guard changes while it runs.
__attribute__((no_stack_protector)) inline std::uint32_t StackGuardSeed(
    const StackGuardSources& from) {
  std::uint32_t seed = from.time_low ^ from.time_high;
  seed ^= from.process_id;
  seed ^= from.thread_id;
  seed ^= from.ticks;
  seed ^= from.counter_low ^ from.counter_high;
  if (seed == INITIAL_STACK_GUARD) return INITIAL_STACK_GUARD + 1;
  if ((seed & 0xFFFF0000) == 0) return seed | (seed | 0x4711) << 16;
  return seed;
}

// The guard a load draws from what system gives it, read in this order: the
// system time, the performance counter, the process and thread ids, the
// ticks. The DLL passes the system's own calls; a test passes given values,
// so that it can see each source reach the guard. Unprotected, as
// StackGuardSeed.
template <typename System>
__attribute__((no_stack_protector)) std::uint32_t StackGuardFrom(const System& system) {
  StackGuardSources sources{};
  system.Time(sources.time_low, sources.time_high);
  system.Counter(sources.counter_low, sources.counter_high);
  sources.process_id = system.ProcessId();
  sources.thread_id = system.ThreadId();
  sources.ticks = system.Ticks();
  return StackGuardSeed(sources);
}

extern "C" {
// The names are the compiler's.
// Read by the code that -fstack-protector-strong emits.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern std::uintptr_t __stack_chk_guard;
// Called by a protected frame whose copy no longer matches: ends the process.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
[[noreturn]] void __stack_chk_fail();
}

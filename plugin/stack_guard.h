// The stack guard of the Win32 plug-in: the word every protected frame keeps
// a copy of, and the value it holds until load replaces it.
#pragma once

#include <cstdint>

// The Windows C runtime's own default cookie; no frame should trust it.
inline constexpr std::uintptr_t INITIAL_STACK_GUARD = 0xBB40E64E;

extern "C" {
// Read by the code that -fstack-protector-strong emits.
extern std::uintptr_t __stack_chk_guard;  // NOLINT(bugprone-reserved-identifier)
// Called by a protected frame whose copy no longer matches: ends the process.
[[noreturn]] void __stack_chk_fail();  // NOLINT(bugprone-reserved-identifier)
}

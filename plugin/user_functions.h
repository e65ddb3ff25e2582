// The plug-in's two exports, in the host's user-function convention: the
// result record, the argument count, the argument records.
#pragma once

#include <cstdint>

#include "host_records.h"

// Windows exports them by name through zeltext.def; the .so keeps every other
// symbol local through zeltext.map.
#if defined(_WIN32)
#define ZELTEXT_API
#else
#define ZELTEXT_API __attribute__((visibility("default")))
#endif

extern "C" {

// A run of array elements to text, two characters per element, low byte first.
ZELTEXT_API void User5(HostValue* result, int32_t argc, HostValue** argv);
// A text variable to an array run; the result counts the elements written.
ZELTEXT_API void User6(HostValue* result, int32_t argc, HostValue** argv);
}

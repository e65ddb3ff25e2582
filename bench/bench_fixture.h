// The host variables the benchmark cases and the instruction driver work on,
// set up in the stand-in host with its call log off, and the call records
// that pass them to User5 and User6.
#pragma once

#include <cstdint>
#include <vector>

#include "host_records.h"
#include "user_functions.h"

namespace bench {

inline constexpr char16_t PACKED_ARRAY[] = u"Packed";  // read by User5
inline constexpr char16_t SOURCE_TEXT[] = u"Source";   // read by User6
inline constexpr char16_t TARGET_ARRAY[] = u"Target";  // written by User6

// Both arrays have room beyond the longest run, so the functions' own limits
// end every run, never the highest index.
inline constexpr int32_t ARRAY_HIGHEST = 2047;
inline constexpr int32_t LONGEST_TEXT = 1024;

// Resets the host, switches its call log off and defines the variables; the
// source text gets `text_units` units, every element and unit nonzero.
void SetUpHost(int32_t text_units);

// The element values User6 makes of the source text's first `units` units.
std::vector<int32_t> PackedValues(int32_t units);

// A result and two argument records, ready to pass (about 12 KiB).
struct UserCall {
  HostValue result;
  HostValue args[2];
  HostValue* argv[2];
};

void PrepareUser5(UserCall& call, int32_t count);
void PrepareUser6(UserCall& call);

// Length of the result text, as the host reads it.
int32_t ResultLength(const UserCall& call);

}  // namespace bench

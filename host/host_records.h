// The records a host hands to a user function, laid out byte for byte as the
// host lays them out. Both the plug-in and the stand-in host runtime use them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t TYPE_INTEGER = 1;
constexpr int32_t TYPE_STRING = 3;

// Room for text in place, its NUL included: what the host gives every value,
// the result record of a user function too.
constexpr int32_t HOST_TEXT_UNITS = 2051;

// A typed value: one per argument and one for the result.
struct HostValue {
  int32_t type;
  int32_t host;  // the host's own word; the plug-in never reads or writes it
  union {
    int32_t integer;
    char16_t text[HOST_TEXT_UNITS];  // NUL-terminated, held in place
  };
};

static_assert(offsetof(HostValue, type) == 0);
static_assert(offsetof(HostValue, host) == 4);
static_assert(offsetof(HostValue, integer) == 8);
static_assert(offsetof(HostValue, text) == 8);
static_assert(sizeof(char16_t) == 2);

// A user function as the host calls it: the result record, the argument
// count, the argument records.
using UserFunction = void (*)(HostValue* result, int32_t argc, HostValue** argv);

// A reference to a variable or to one element of an array variable.
struct VarRef {
  uint16_t number;  // variable number
  int16_t index;    // <= 0: literal element index, negated; > 0: number of an index variable
  uint8_t host[6];  // the host's; zero in a reference the plug-in builds
};

// The element indices the index word holds: 0 to INDEX_WORD_HIGHEST, stored
// negated, the highest as the word's lowest value.
constexpr int32_t INDEX_WORD_HIGHEST = 32768;

static_assert(sizeof(VarRef) == 10);
static_assert(alignof(VarRef) == 2);
static_assert(offsetof(VarRef, index) == 2);
static_assert(offsetof(VarRef, host) == 4);

// A variable's definition. The plug-in reads only the first word, whose bits
// 7 to 23 hold the highest index of an array; the rest belongs to the host.
struct VarDef {
  uint32_t word;
};

constexpr int DEF_HIGHEST_SHIFT = 7;
constexpr uint32_t DEF_HIGHEST_MASK = 0x1FFFFu;  // after the shift
// The highest index a definition can give an array.
constexpr int32_t DEF_HIGHEST_MAX = static_cast<int32_t>(DEF_HIGHEST_MASK);

// The highest index an array's definition gives; the host's bits are left out.
inline int32_t ArrayHighestIndex(const VarDef& def) {
  return static_cast<int32_t>((def.word >> DEF_HIGHEST_SHIFT) & DEF_HIGHEST_MASK);
}

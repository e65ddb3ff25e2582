// Addressing the elements of an array variable through its VarRef: where a
// run starts, how far the array reaches, and pointing the reference at one
// element. The per-element helpers are inline, since they sit in the inner
// loops of both user functions.
#pragma once

#include <cstdint>

#include "host_records.h"

// The index word holds element indices 0 to 32768, stored negated.
constexpr int32_t INDEX_WORD_HIGHEST = 32768;

// The start index carried by an array reference: a literal, or the value of
// the index variable the index word names. Compared with nothing here.
int32_t ResolveArrayStart(const VarRef& ref);

// Bits 7 to 23 of the definition's first word; the other bits are the host's.
inline int32_t ArrayHighestIndex(const VarDef& def) {
  return static_cast<int32_t>((def.word >> 7) & 0x1FFFFu);
}

// Points ref at one element; only the index word changes.
inline void SetElementIndex(VarRef& ref, int32_t index) {
  ref.index = static_cast<int16_t>(-index);
}

// Caps a run of count elements from start to the elements the index word can
// address. Any other index would store a word naming an index variable or a
// different element, so the run ends at the first one; a start below 0 gives
// no element. start + k stays far from overflow once start is known to be
// between 0 and INDEX_WORD_HIGHEST.
inline int32_t AddressableCount(int32_t start, int32_t count) {
  if (start < 0) return 0;
  const int32_t room = INDEX_WORD_HIGHEST - start + 1;  // start >= 0: cannot overflow
  return count < room ? count : room;
}

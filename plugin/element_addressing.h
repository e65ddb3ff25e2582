// Addressing the elements of an array variable through its VarRef: where a
// run starts, how far the array reaches, and pointing the reference at one
// element. The per-element helpers are inline, since they sit in the inner
// loops of both user functions.
#pragma once

#include <cstdint>

#include "host_records.h"

// The start index carried by an array reference: a literal, or the value of
// the index variable the index word names. Compared with nothing here.
int32_t ResolveArrayStart(const VarRef& ref);

// The index word that points a reference at element `index`: the index
// negated. A run steps the word down by one per element, so that no index is
// negated anew; an index no run reaches wraps rather than overflows.
inline int32_t IndexWordOf(int32_t index) {
  return static_cast<int32_t>(0u - static_cast<uint32_t>(index));
}

// Points ref at the element whose index word is `word`; only the index word
// changes.
inline void SetIndexWord(VarRef& ref, int32_t word) {
  ref.index = static_cast<int16_t>(word);
}

// The run guard for the element whose index word is `word`: its index,
// -word, is at most the highest index. Taken as a sum, which needs no
// negation.
inline bool WordWithinArray(int32_t word, const VarDef& def) {
  return ArrayHighestIndex(def) + word >= 0;
}

// Caps a run of count elements from start to the elements the index word can
// address. Any other index would store a word naming an index variable or a
// different element, so the run ends at the first one; a start outside 0 to
// INDEX_WORD_HIGHEST or a count below 0 gives no element, so that the count
// can size the run.
inline int32_t AddressableCount(int32_t start, int32_t count) {
  if (start < 0 || start > INDEX_WORD_HIGHEST || count < 0) return 0;
  const int32_t room = INDEX_WORD_HIGHEST - start + 1;  // at least 1
  return count < room ? count : room;
}

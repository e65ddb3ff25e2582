// Element values and texts the tests of both functions build their runs
// from, and the host operations that writing them makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host_fixture.h"

// Element i of a patterned array holds 'A' + i % 26 low and 'a' + i % 26
// high: no zero byte anywhere.
inline int32_t Pattern(int32_t i) {
  return (0x41 + i % 26) | (0x61 + i % 26) << 8;
}

// What User5 reads from count patterned elements from first.
inline std::u16string PatternText(int32_t first, int32_t count) {
  std::u16string text;
  for (int32_t i = first; i < first + count; ++i) {
    text += static_cast<char16_t>(0x41 + i % 26);
    text += static_cast<char16_t>(0x61 + i % 26);
  }
  return text;
}

// A text of length units cycling through the capitals.
inline std::u16string Letters(int32_t length) {
  std::u16string text;
  for (int32_t i = 0; i < length; ++i) text += static_cast<char16_t>(u'A' + i % 26);
  return text;
}

// The text packed two units an element, at most `most` elements of it.
inline std::vector<int32_t> Packed(std::u16string_view text,
                                   size_t most = std::numeric_limits<size_t>::max()) {
  std::vector<int32_t> values;
  for (size_t i = 0; i < text.size() && values.size() < most; i += 2) {
    values.push_back(text[i] + 256 * (i + 1 < text.size() ? text[i + 1] : 0));
  }
  return values;
}

// QVWriteInt2 for each value, to consecutive elements from first.
inline std::vector<Op> Writes(std::u16string_view name, int32_t first,
                              const std::vector<int32_t>& values) {
  std::vector<Op> ops;
  for (size_t k = 0; k < values.size(); ++k) {
    ops.push_back(Op::WriteInt2(name, first + static_cast<int32_t>(k), values[k]));
  }
  return ops;
}

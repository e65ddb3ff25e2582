// Decimal text of an integer, without locale or allocation.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvex {

using DecimalBuffer = char16_t[12];

inline std::u16string_view Decimal(int32_t value, DecimalBuffer& buffer) {
  int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  int32_t at = 12;
  do {
    buffer[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) buffer[--at] = u'-';
  return std::u16string_view(buffer + at, static_cast<size_t>(12 - at));
}

}  // namespace quorvex

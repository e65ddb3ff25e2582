// AssignText, the one code that stores a text into a CZelString of any size.
#include "zel_string.h"

#include <cstddef>
#include <string>

namespace {

// The largest capacity m_nCapacity holds; twice it still fits a 32-bit size.
constexpr int64_t MAX_CAPACITY = INT32_MAX;

// Whether a text of len units fits, with its terminator, in size units.
bool Fits(std::size_t len, int32_t size) {
  return size > 0 && len < static_cast<std::size_t>(size);
}

// The capacity for a text of len units that does not fit base units: the
// larger of len + 1 and 2 * base; 0 when that is beyond MAX_CAPACITY.
int32_t GrownCapacity(std::size_t len, int32_t base) {
  if (len >= static_cast<std::size_t>(MAX_CAPACITY)) return 0;
  const int64_t needed = static_cast<int64_t>(len) + 1;
  const int64_t doubled = 2 * static_cast<int64_t>(base);
  const int64_t capacity = needed < doubled ? doubled : needed;
  return capacity > MAX_CAPACITY ? 0 : static_cast<int32_t>(capacity);
}

// A capacity of 0 stands for a size too large to ask for: it fails as a
// refused request does.
char16_t* Allocate(int32_t capacity) {
  if (capacity == 0) return nullptr;
  const std::size_t bytes = 2 * static_cast<std::size_t>(capacity);
  return static_cast<char16_t*>(GlobalAlloc(GMEM_FIXED, bytes));
}

// Copies the text with its terminator. A text that does not fit leaves the
// empty text instead of a truncated one, and nothing past size units is written.
void CopyBounded(char16_t* dest, int32_t size, const char16_t* text, std::size_t len) {
  if (Fits(len, size)) {
    std::char_traits<char16_t>::copy(dest, text, len + 1);
  } else if (size > 0) {
    dest[0] = u'\0';
  }
}

}  // namespace

char16_t* AssignText(char16_t** heap, char16_t* inline_buffer, int32_t* capacity,
                     int32_t inline_size, const char16_t* text) {
  const std::size_t len = std::char_traits<char16_t>::length(text);
  const int32_t room = *heap != nullptr ? *capacity : inline_size;
  if (!Fits(len, room)) {
    // The old buffer goes first and its text with it, so that an instance
    // never holds two buffers.
    if (*heap != nullptr) GlobalFree(*heap);
    *capacity = GrownCapacity(len, room);
    *heap = Allocate(*capacity);
  }
  if (*heap != nullptr) {
    CopyBounded(*heap, *capacity, text, len);
    return *heap;
  }
  CopyBounded(inline_buffer, inline_size, text, len);
  return inline_buffer;
}

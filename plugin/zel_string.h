// CZelString: one wide text, held in a buffer of N code units inside the
// object while it fits, else in a heap buffer that the object owns.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform_heap.h"

// Stores text into a CZelString's fields, reached by address; inline_size is
// the N of the instance. Returns the buffer that now holds the text: the heap
// buffer if there is one, else the inline buffer. A text that needs a heap
// buffer which cannot be had leaves the empty text inline; nothing is written
// past inline_size units. text must not be null.
char16_t* AssignText(char16_t** heap, char16_t* inline_buffer, int32_t* capacity,
                     int32_t inline_size, const char16_t* text);

template <int32_t N>
class CZelString {
  static_assert(N > 0, "the inline buffer needs room for the terminator");

 public:
  // text must not be null.
  explicit CZelString(const char16_t* text) : m_pszHeap(nullptr), m_nCapacity(0) {
    m_szInline[0] = u'\0';
    AssignText(&m_pszHeap, m_szInline, &m_nCapacity, N, text);
  }

  // Each destructor releases its own heap buffer, so no two instances may
  // share one: no copying and no moving.
  CZelString(const CZelString&) = delete;
  CZelString& operator=(const CZelString&) = delete;
  CZelString(CZelString&&) = delete;
  CZelString& operator=(CZelString&&) = delete;

  virtual ~CZelString() {
    if (m_pszHeap != nullptr) GlobalFree(m_pszHeap);
    m_szInline[0] = u'\0';
    m_pszHeap = nullptr;
    m_nCapacity = 0;
    // The compiler would drop the stores above as dead, the object's life
    // ending here; the fence keeps them, so a stray second destruction or a
    // read of the remains finds no buffer.
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }

  char16_t m_szInline[N];
  char16_t* m_pszHeap;
  int32_t m_nCapacity;  // units in the heap buffer; not consulted while it is null
};

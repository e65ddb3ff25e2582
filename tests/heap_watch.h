// The heap calls CZelString makes, as a test sees them. Natively every request
// and release goes through the platform seam, and requests can be refused;
// Windows builds use the system heap, where a test sees only the blocks.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "platform_heap.h"
#if !defined(_WIN32)
#include "heap_hooks.h"
#endif

struct HeapCall {
  bool alloc;         // a request, else a release
  std::size_t bytes;  // of a request
  const void* block;  // of a release

  bool operator==(const HeapCall&) const = default;
};

inline HeapCall Alloc(std::size_t bytes) {
  return {true, bytes, nullptr};
}
inline HeapCall Free(const void* block) {
  return {false, 0, block};
}

inline void PrintTo(const HeapCall& call, std::ostream* out) {
  if (call.alloc) {
    *out << "Alloc(" << call.bytes << ")";
  } else {
    *out << "Free(" << call.block << ")";
  }
}

class HeapWatch {
 public:
#if defined(_WIN32)
  static constexpr bool OBSERVED = false;
  void RefuseRequests(bool) {}
  std::vector<HeapCall> Take() {
    return {};
  }
#else
  static constexpr bool OBSERVED = true;

  HeapWatch() {
    SetHeapHooks(&hooks_);
  }
  ~HeapWatch() {
    SetHeapHooks(nullptr);
  }
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;

  void RefuseRequests(bool refuse) {
    refuse_ = refuse;
  }

  // The calls since the last Take, in order.
  std::vector<HeapCall> Take() {
    std::vector<HeapCall> calls;
    calls.swap(calls_);
    return calls;
  }

 private:
  static bool OnAlloc(void* context, std::size_t bytes) {
    auto* self = static_cast<HeapWatch*>(context);
    self->calls_.push_back(Alloc(bytes));
    return !self->refuse_;
  }
  static void OnFree(void* context, void* block) {
    static_cast<HeapWatch*>(context)->calls_.push_back(Free(block));
  }

  std::vector<HeapCall> calls_;
  bool refuse_ = false;
  const HeapHooks hooks_{this, &HeapWatch::OnAlloc, &HeapWatch::OnFree};
#endif
};

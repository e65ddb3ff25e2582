// The two heap calls CZelString makes. On Windows they are the system's; the
// native build supplies the same two over the C heap, so the class is one code.
#pragma once

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#else

#include <cstddef>

inline constexpr unsigned GMEM_FIXED = 0;

// Null when the block cannot be had. Only GMEM_FIXED is supported.
void* GlobalAlloc(unsigned flags, std::size_t bytes);
// Returns null, as the system call does on success.
void* GlobalFree(void* block);

// Native builds only: lets a test see every request and release, and make a
// request fail. Either callback may be null.
struct HeapHooks {
  void* context;
  // Sees a request before it is served; false makes it fail.
  bool (*on_alloc)(void* context, std::size_t bytes);
  // Sees a block just before it is released.
  void (*on_free)(void* context, void* block);
};

// Null removes the hooks. The hooks must outlive their installation.
void SetHeapHooks(const HeapHooks* hooks);

#endif

// Native builds of the tests only: GlobalAlloc and GlobalFree with hooks
// that let a test see every request and release, and make a request fail.
// The plug-in that ships has the plain two (platform_heap_native.cpp).
#pragma once

#include <cstddef>

struct HeapHooks {
  void* context;
  // Sees a request before it is served; false makes it fail.
  bool (*on_alloc)(void* context, std::size_t bytes);
  // Sees a block just before it is released.
  void (*on_free)(void* context, void* block);
};

// Null removes the hooks. Either callback may be null. The hooks must
// outlive their installation.
void SetHeapHooks(const HeapHooks* hooks);

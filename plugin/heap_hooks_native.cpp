// GlobalAlloc and GlobalFree over the C heap with the tests' hooks, in place
// of platform_heap_native.cpp in what the tests link.
#include "heap_hooks.h"

#include <cstdlib>

#include "platform_heap.h"

namespace {
const HeapHooks* g_installed_hooks = nullptr;
}  // namespace

void SetHeapHooks(const HeapHooks* hooks) {
  g_installed_hooks = hooks;
}

void* GlobalAlloc(unsigned /*flags*/, std::size_t bytes) {
  const HeapHooks* hooks = g_installed_hooks;
  if (hooks != nullptr && hooks->on_alloc != nullptr && !hooks->on_alloc(hooks->context, bytes)) {
    return nullptr;
  }
  return CHeapBlock(bytes);
}

void* GlobalFree(void* block) {
  const HeapHooks* hooks = g_installed_hooks;
  if (hooks != nullptr && hooks->on_free != nullptr) hooks->on_free(hooks->context, block);
  std::free(block);
  return nullptr;
}

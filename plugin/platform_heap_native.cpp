// GlobalAlloc and GlobalFree over the C heap, for the native plug-in.
#include <cstdlib>

#include "platform_heap.h"

void* GlobalAlloc(unsigned /*flags*/, std::size_t bytes) {
  return CHeapBlock(bytes);
}

void* GlobalFree(void* block) {
  std::free(block);
  return nullptr;
}

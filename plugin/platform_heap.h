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
#include <cstdlib>

inline constexpr unsigned GMEM_FIXED = 0;

// Null when the block cannot be had. Only GMEM_FIXED is supported.
void* GlobalAlloc(unsigned flags, std::size_t bytes);
// Returns null, as the system call does on success.
void* GlobalFree(void* block);

// The C heap's block for a request: a zero-byte request still gets a block
// of its own, as on Windows. The plug-in's GlobalAlloc and the tests' serve
// from it.
inline void* CHeapBlock(std::size_t bytes) {
  return std::malloc(bytes == 0 ? 1 : bytes);
}

#endif

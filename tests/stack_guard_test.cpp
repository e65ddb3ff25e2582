// Stack cookies: a protected frame whose stack has been overrun ends the
// process at once, with no unwinding, handler or message. On Windows the guard
// is the plug-in's own (functions/stack_guard.cpp, linked in here as in the
// DLL); the shipped DLL's copy must have been reseeded when it was loaded.
// Natively glibc's guard does the same work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "stack_guard.h"
#else
#include <csignal>
#endif

namespace {

// Through a volatile, so that the compiler cannot see the overrun coming.
volatile std::size_t g_overrunBytes = 64;

// Prints if the stack is unwound through the frame that holds it.
struct UnwindWitness {
  UnwindWitness() = default;
  UnwindWitness(const UnwindWitness&) = delete;
  UnwindWitness& operator=(const UnwindWitness&) = delete;
  ~UnwindWitness() { std::fputs("unwound\n", stderr); }
};

// Protected by -fstack-protector-strong (it holds an array); writes far past
// the array, over the guard's copy and the return address.
__attribute__((noinline)) void Overrun() {
  char buffer[8];
  volatile char* at = buffer;
  for (std::size_t i = 0; i < g_overrunBytes; ++i) at[i] = 'x';
}

void OverrunUnderAWitness() {
  const UnwindWitness witness;
  Overrun();
}

#if defined(_WIN32)

constexpr int kStackBufferOverrun = static_cast<int>(0xC0000409);

TEST(StackGuard, OverrunEndsTheProcessWithStackBufferOverrun) {
  EXPECT_EXIT(OverrunUnderAWitness(), testing::ExitedWithCode(kStackBufferOverrun),
              testing::Not(testing::HasSubstr("unwound")));
}

TEST(StackGuard, IsSeededAtLoad) {
  EXPECT_NE(__stack_chk_guard, kInitialStackGuard);
}

// The 4-byte-aligned words equal to the initial guard in the image's .data:
// of the file as stored (offsets are file offsets) or as loaded (offsets are
// relative virtual addresses).
int CountInitialGuards(const unsigned char* image, std::size_t size, bool loaded) {
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image, sizeof dos);
  IMAGE_NT_HEADERS32 nt;
  std::memcpy(&nt, image + dos.e_lfanew, sizeof nt);
  const unsigned char* table = image + dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                               nt.FileHeader.SizeOfOptionalHeader;
  int count = 0;
  for (int s = 0; s < nt.FileHeader.NumberOfSections; ++s) {
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, table + s * sizeof section, sizeof section);
    if (std::memcmp(section.Name, ".data", 6) != 0) continue;
    const std::size_t at = loaded ? section.VirtualAddress : section.PointerToRawData;
    const std::size_t bytes = loaded ? section.Misc.VirtualSize : section.SizeOfRawData;
    for (std::size_t k = 0; k + 4 <= bytes && at + k + 4 <= size; k += 4) {
      std::uint32_t word = 0;
      std::memcpy(&word, image + at + k, 4);
      if (word == kInitialStackGuard) ++count;
    }
  }
  return count;
}

TEST(StackGuard, TheDllsGuardIsSeededAtLoad) {
  HMODULE dll = LoadLibraryW(L"zeltext.dll");
  ASSERT_NE(dll, nullptr);
  char path[MAX_PATH];
  ASSERT_NE(GetModuleFileNameA(dll, path, MAX_PATH), 0U);
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(file.size(), sizeof(IMAGE_DOS_HEADER));
  // As stored, the guard holds its initial value; as loaded, it no longer does.
  EXPECT_EQ(CountInitialGuards(file.data(), file.size(), false), 1);
  const auto* image = reinterpret_cast<const unsigned char*>(dll);
  EXPECT_EQ(CountInitialGuards(image, SIZE_MAX, true), 0);
  FreeLibrary(dll);
}

#else

TEST(StackGuard, OverrunAbortsTheProcess) {
  EXPECT_EXIT(OverrunUnderAWitness(), testing::KilledBySignal(SIGABRT),
              testing::Not(testing::HasSubstr("unwound")));
}

#endif

}  // namespace

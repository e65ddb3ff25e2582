// Stack cookies: a protected frame whose stack has been overrun ends the
// process at once, with no unwinding, handler or message. On Windows the guard
// is the plug-in's own (plugin/stack_guard.cpp, linked in here as in the
// DLL); the shipped DLL's copy must have been reseeded when it was loaded.
// Natively glibc's guard does the same work. How the plug-in's guard is
// drawn from what a load reads is checked on both builds, each source alone,
// and on Windows that each read is whole what the system gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#else
#include <csignal>
#endif

#include "stack_guard.h"
#if defined(_WIN32)
#include "stack_guard_win32.h"
#endif

namespace {

// Through a volatile, so that the compiler cannot see the overrun coming.
volatile std::size_t g_overrun_bytes = 64;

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
  for (std::size_t i = 0; i < g_overrun_bytes; ++i) at[i] = 'x';
}

void OverrunUnderAWitness() {
  const UnwindWitness witness;
  Overrun();
}

// Each source alone gives its own value, and all of them their mix.
TEST(StackGuard, TheSeedMixesInEverySource) {
  constexpr std::uint32_t StackGuardSources::*SOURCES[] = {
      &StackGuardSources::time_low,    &StackGuardSources::time_high,
      &StackGuardSources::process_id,  &StackGuardSources::thread_id,
      &StackGuardSources::ticks,       &StackGuardSources::counter_low,
      &StackGuardSources::counter_high};
  constexpr std::uint32_t VALUES[] = {0x89ABCDEF, 0x01D9F00D, 0x00010004, 0x7FFF0000,
                                      0x12345678, 0xFEDCBA98, 0x13579BDF};
  StackGuardSources all{};
  for (std::size_t k = 0; k < std::size(SOURCES); ++k) {
    StackGuardSources alone{};
    alone.*SOURCES[k] = VALUES[k];
    all.*SOURCES[k] = VALUES[k];
    EXPECT_EQ(StackGuardSeed(alone), VALUES[k]) << "source " << k << " alone";
  }
  EXPECT_EQ(StackGuardSeed(all), 0x08334AD9U);
}

// A system that gives the values it is given, in place of Windows' calls.
struct GivenSystem {
  std::uint32_t time_low, time_high, counter_low, counter_high, process_id, thread_id, ticks;
  void Time(std::uint32_t& low, std::uint32_t& high) const {
    low = time_low;
    high = time_high;
  }
  void Counter(std::uint32_t& low, std::uint32_t& high) const {
    low = counter_low;
    high = counter_high;
  }
  std::uint32_t ProcessId() const { return process_id; }
  std::uint32_t ThreadId() const { return thread_id; }
  std::uint32_t Ticks() const { return ticks; }
};

// What a load reads reaches the guard: a change in any one source, with the
// others as they were, gives another guard.
TEST(StackGuard, EverySourceALoadReadsChangesTheGuard) {
  constexpr GivenSystem BASE{0x89ABCDEF, 0x01D9F00D, 0xFEDCBA98, 0x13579BDF,
                             0x00001234, 0x00005678, 0x0BADF00D};
  const struct {
    const char* source;
    std::uint32_t GivenSystem::*value;
  } sources[] = {
      {"the time's low half", &GivenSystem::time_low},
      {"the time's high half", &GivenSystem::time_high},
      {"the counter's low half", &GivenSystem::counter_low},
      {"the counter's high half", &GivenSystem::counter_high},
      {"the process id", &GivenSystem::process_id},
      {"the thread id", &GivenSystem::thread_id},
      {"the ticks", &GivenSystem::ticks},
  };
  const std::uint32_t guard = StackGuardFrom(BASE);
  EXPECT_EQ(guard, StackGuardSeed({BASE.time_low, BASE.time_high, BASE.process_id, BASE.thread_id,
                                   BASE.ticks, BASE.counter_low, BASE.counter_high}));
  for (const auto& s : sources) {
    SCOPED_TRACE(s.source);
    GivenSystem changed = BASE;
    changed.*s.value += 4;  // as the next process's id differs from this one's
    EXPECT_NE(StackGuardFrom(changed), guard);
  }
}

struct SeedCase {
  const char* what;
  StackGuardSources sources;
  std::uint32_t guard;
};

// Sources that mix to a value no guard may take.
const SeedCase UNFIT_SEEDS[] = {
    {"the initial value", {0xBB400000, 0x0000E64E, 0, 0, 0, 0, 0}, 0xBB40E64F},
    {"a zero high half", {0x00001234, 0, 0, 0, 0, 0, 0}, 0x57351234},
    {"a zero high half from several", {0xABCD1234, 0, 0xABCD0000, 0, 0, 0, 0}, 0x57351234},
    {"zero, all sources zero", {0, 0, 0, 0, 0, 0, 0}, 0x47110000},
    {"zero, from two equal halves", {0xDEADBEEF, 0xDEADBEEF, 0, 0, 0, 0, 0}, 0x47110000},
};

TEST(StackGuard, TheSeedIsNeverAValueNoGuardMayTake) {
  for (const SeedCase& c : UNFIT_SEEDS) {
    SCOPED_TRACE(c.what);
    const std::uint32_t guard = StackGuardSeed(c.sources);
    EXPECT_EQ(guard, c.guard) << std::hex << "0x" << guard;
    EXPECT_NE(guard, INITIAL_STACK_GUARD);
    EXPECT_NE(guard & 0xFFFF0000, 0U);
  }
  // Only a zero high half is mended: a zero low half is a fit guard.
  EXPECT_EQ(StackGuardSeed({0, 0, 0, 0, 0x12340000, 0, 0}), 0x12340000U);
}

#if defined(_WIN32)

constexpr int STACK_BUFFER_OVERRUN = static_cast<int>(0xC0000409);

TEST(StackGuard, OverrunEndsTheProcessWithStackBufferOverrun) {
  EXPECT_EXIT(OverrunUnderAWitness(), testing::ExitedWithCode(STACK_BUFFER_OVERRUN),
              testing::Not(testing::HasSubstr("unwound")));
}

void LoadExitWitness() {
  if (LoadLibraryW(L"exit_witness.dll") == nullptr) {
    std::fputs("exit_witness.dll did not load\n", stderr);
    std::_Exit(1);
  }
}

// What the witness writes when the process ends as processes usually do, so
// that its silence below means something.
TEST(StackGuard, TheExitWitnessTellsOfAnOrdinaryExit) {
  EXPECT_EXIT((LoadExitWitness(), ExitProcess(0)), testing::ExitedWithCode(0),
              testing::AllOf(testing::HasSubstr("exit witness: static destructor ran"),
                             testing::HasSubstr("exit witness: DLL_PROCESS_DETACH ran")));
}

// The stack is bad: no DLL's detach code or static destructor may run on it.
TEST(StackGuard, OverrunRunsNoUnloadCodeOfAnyDll) {
  EXPECT_EXIT((LoadExitWitness(), OverrunUnderAWitness()),
              testing::ExitedWithCode(STACK_BUFFER_OVERRUN),
              testing::Not(testing::HasSubstr("exit witness")));
}

TEST(StackGuard, IsSeededAtLoad) {
  EXPECT_NE(__stack_chk_guard, INITIAL_STACK_GUARD);
}

std::uint64_t Whole(std::uint32_t low, std::uint32_t high) {
  return static_cast<std::uint64_t>(high) << 32 | low;
}

std::uint64_t SystemTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return Whole(now.dwLowDateTime, now.dwHighDateTime);
}

std::uint64_t Counter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<std::uint64_t>(counter.QuadPart);
}

// What a load reads is what the system gives, each source whole: a half or
// an id lost while its call stays would leave the guard less to draw from,
// and the import table the same. Each read lies between two of the test's.
TEST(StackGuard, ALoadReadsEachSourceWhole) {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  const std::uint64_t time_before = SystemTime();
  Win32System::Time(low, high);
  const std::uint64_t time = Whole(low, high);
  EXPECT_GE(time, time_before);
  EXPECT_LE(time, SystemTime());
  const std::uint64_t counter_before = Counter();
  Win32System::Counter(low, high);
  const std::uint64_t counter = Whole(low, high);
  EXPECT_GE(counter, counter_before);
  EXPECT_LE(counter, Counter());
  const DWORD ticks_before = GetTickCount();
  const DWORD ticks = Win32System::Ticks();
  EXPECT_LE(ticks - ticks_before, GetTickCount() - ticks_before);  // across a wrap too
  EXPECT_EQ(Win32System::ProcessId(), GetCurrentProcessId());
  EXPECT_EQ(Win32System::ThreadId(), GetCurrentThreadId());
}

// The relative virtual addresses of the 4-byte-aligned words equal to the
// initial guard in the image's .data: of the file as stored or as loaded.
std::vector<std::size_t> InitialGuards(const unsigned char* image, std::size_t size, bool loaded) {
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image, sizeof dos);
  IMAGE_NT_HEADERS32 nt;
  std::memcpy(&nt, image + dos.e_lfanew, sizeof nt);
  const unsigned char* table = image + dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                               nt.FileHeader.SizeOfOptionalHeader;
  std::vector<std::size_t> found;
  for (int s = 0; s < nt.FileHeader.NumberOfSections; ++s) {
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, table + s * sizeof section, sizeof section);
    if (std::memcmp(section.Name, ".data", 6) != 0) continue;
    const std::size_t at = loaded ? section.VirtualAddress : section.PointerToRawData;
    const std::size_t bytes = loaded ? section.Misc.VirtualSize : section.SizeOfRawData;
    for (std::size_t k = 0; k + 4 <= bytes && at + k + 4 <= size; k += 4) {
      std::uint32_t word = 0;
      std::memcpy(&word, image + at + k, 4);
      if (word == INITIAL_STACK_GUARD) found.push_back(section.VirtualAddress + k);
    }
  }
  return found;
}

struct LoadedDll {
  HMODULE dll;
  std::vector<std::size_t> stored_guards;  // in the file
  std::vector<std::size_t> loaded_guards;  // still initial in memory
};

LoadedDll LoadTheDll() {
  LoadedDll loaded{LoadLibraryW(L"zeltext.dll"), {}, {}};
  char path[MAX_PATH];
  if (loaded.dll == nullptr || GetModuleFileNameA(loaded.dll, path, MAX_PATH) == 0) return loaded;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
  if (file.size() < sizeof(IMAGE_DOS_HEADER)) return loaded;
  loaded.stored_guards = InitialGuards(file.data(), file.size(), false);
  loaded.loaded_guards =
      InitialGuards(reinterpret_cast<const unsigned char*>(loaded.dll), SIZE_MAX, true);
  return loaded;
}

TEST(StackGuard, TheDllsGuardIsSeededAtLoad) {
  const LoadedDll loaded = LoadTheDll();
  ASSERT_NE(loaded.dll, nullptr);
  // As stored, the guard holds its initial value; as loaded, it no longer does.
  EXPECT_EQ(loaded.stored_guards.size(), 1U);
  EXPECT_THAT(loaded.loaded_guards, testing::IsEmpty());
  FreeLibrary(loaded.dll);
}

// In a process of its own: loads the DLL and writes the guard it was given.
[[noreturn]] void PrintTheDllsGuard() {
  const LoadedDll loaded = LoadTheDll();
  if (loaded.stored_guards.size() != 1) std::_Exit(1);
  std::uint32_t guard = 0;
  std::memcpy(&guard, reinterpret_cast<const unsigned char*>(loaded.dll) + loaded.stored_guards[0],
              4);
  std::fprintf(stderr, "guard %08x\n", static_cast<unsigned>(guard));
  std::_Exit(0);
}

std::uint32_t TheDllsGuardInAFreshProcess() {
  unsigned guard = 0;
  EXPECT_EXIT(PrintTheDllsGuard(), testing::ExitedWithCode(0),
              testing::Truly([&guard](const std::string& err) {
                if (err.rfind("guard ", 0) != 0) return false;
                const char* digits = err.c_str() + 6;
                char* end = nullptr;
                guard = static_cast<unsigned>(std::strtoul(digits, &end, 16));
                return end != digits;
              }));
  return guard;
}

// Each process draws a guard of its own, and never one whose high half is
// zero, which a short overrun could rebuild.
TEST(StackGuard, TheDllsGuardDiffersFromProcessToProcess) {
  const std::uint32_t first = TheDllsGuardInAFreshProcess();
  const std::uint32_t second = TheDllsGuardInAFreshProcess();
  EXPECT_NE(first, second) << "zeltext.dll's stack guard is 0x" << std::hex << first
                           << " in two processes";
  for (const std::uint32_t guard : {first, second}) {
    EXPECT_NE(guard & 0xFFFF0000, 0U)
        << "zeltext.dll's stack guard 0x" << std::hex << guard << " has a zero high half";
  }
}

#else

TEST(StackGuard, OverrunAbortsTheProcess) {
  EXPECT_EXIT(OverrunUnderAWitness(), testing::KilledBySignal(SIGABRT),
              testing::Not(testing::HasSubstr("unwound")));
}

#endif

}  // namespace

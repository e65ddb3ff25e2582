// The plug-in loaded and unloaded again and again, with calls between: each
// unload really unloads it (so its module string is destroyed each time),
// nothing crashes, and the process keeps no memory from it.
#include <cstddef>
#include <cstdint>

#include "host_fixture.h"
#include "plugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <fstream>
#endif

// Under AddressSanitizer the process's memory says nothing of the plug-in:
// the sanitizer keeps freed blocks and its own tables. LeakSanitizer checks
// what the rounds keep instead.
#if defined(__SANITIZE_ADDRESS__)
#define ZEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

#if defined(_WIN32)

bool IsLoaded() {
  return GetModuleHandleW(L"zeltext.dll") != nullptr;
}

// Private bytes: committed memory of the process's own, neither image nor
// mapped file; summed from the address space, as Wine reports no PrivateUsage.
std::size_t MemoryInUse() {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION region;
  for (auto* at = static_cast<const char*>(nullptr);
       VirtualQuery(at, &region, sizeof region) == sizeof region; at += region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    if (at + region.RegionSize < at) break;
  }
  return total;
}

#else

bool IsLoaded() {
  void* module = dlopen(ZELTEXT_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (module != nullptr) dlclose(module);
  return module != nullptr;
}

// Resident memory not shared with other processes.
std::size_t MemoryInUse() {
  std::size_t size = 0, resident = 0, shared = 0;
  std::ifstream("/proc/self/statm") >> size >> resident >> shared;
  return (resident - shared) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

#endif

class LoadTest : public HostTest {
 protected:
  void Cycle() {
    {
      const PluginLibrary plugin;
      ASSERT_TRUE(plugin.loaded()) << plugin.error();
      EXPECT_EQ(Call(plugin.functions().user6, {Arg::Text(u"T"), Arg::Text(u"A[2]")}).integer, 3);
      Call(plugin.functions().user5, {Arg::Text(u"A[2]"), Arg::Int(3)});
      EXPECT_EQ(ResultText(), u"Hello");
    }
    EXPECT_FALSE(IsLoaded());
  }
};

TEST_F(LoadTest, ThousandLoadsKeepNoMemory) {
  ASSERT_FALSE(IsLoaded());
  DefineText(u"T", u"Hello");
  DefineArray(u"A", 10);

  // The first rounds settle what the loader and the runtimes keep for good.
  for (int i = 0; i < 50 && !HasFailure(); ++i) Cycle();
  const std::size_t before = MemoryInUse();
  for (int i = 0; i < 1000 && !HasFailure(); ++i) Cycle();
  const std::size_t after = MemoryInUse();

  // Measured: no growth at all, natively and under Wine. A module left loaded
  // keeps its image; a block of 256 bytes kept per load shows as 260 KB or
  // more. Either passes this mark; page-sized noise does not.
#if !defined(ZEL_ADDRESS_SANITIZER)
  constexpr std::size_t TOLERANCE = 128 * 1024;
  EXPECT_LE(after, before + TOLERANCE) << "before " << before << ", after " << after;
#endif
  RecordProperty("memory_before", static_cast<int>(before));
  RecordProperty("memory_after", static_cast<int>(after));
}

}  // namespace

// The module lookup that zelhost's and libquorvex.so's linked-in unwinder
// calls (unwind/) against glibc's own, where glibc has one: the same answer
// and the same unwind table for an address in this program, in the C
// library and outside every module, or exceptions would end the kit.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using FindObject = int (*)(void*, dl_find_object*);

// glibc's: ours, linked in, is hidden from the dynamic symbols.
FindObject GlibcFindObject() {
  return reinterpret_cast<FindObject>(dlsym(RTLD_DEFAULT, "_dl_find_object"));
}

void ExpectGlibcsAnswer(FindObject glibc, void* address) {
  dl_find_object ours{};
  dl_find_object theirs{};
  const int found = _dl_find_object(address, &ours);
  ASSERT_EQ(found, glibc(address, &theirs)) << address;
  if (found != 0) return;
  EXPECT_NE(ours.dlfo_eh_frame, nullptr) << address;
  EXPECT_EQ(ours.dlfo_eh_frame, theirs.dlfo_eh_frame) << address;
  EXPECT_LE(ours.dlfo_map_start, address);
  EXPECT_GT(ours.dlfo_map_end, address);
  EXPECT_EQ(ours.dlfo_map_end, theirs.dlfo_map_end) << address;
}

}  // namespace

TEST(UnwindFindObject, GivesTheModuleAndUnwindTableGlibcGives) {
  const FindObject glibc = GlibcFindObject();
  if (glibc == nullptr) GTEST_SKIP() << "this glibc has no _dl_find_object (it came in 2.35)";
  int on_stack = 0;
  ExpectGlibcsAnswer(glibc, reinterpret_cast<void*>(&GlibcFindObject));
  ExpectGlibcsAnswer(glibc, reinterpret_cast<void*>(&std::abort));
  ExpectGlibcsAnswer(glibc, &on_stack);
}

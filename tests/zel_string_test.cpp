// CZelString<N> and AssignText: where each text is held, which buffers are
// asked for and released, and what a failed request leaves.
#include "zel_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "heap_watch.h"
#include "module_string.h"

namespace {

using String64 = CZelString<64>;

static_assert(!std::is_copy_constructible_v<String64> && !std::is_copy_assignable_v<String64>);
static_assert(!std::is_move_constructible_v<String64> && !std::is_move_assignable_v<String64>);
static_assert(std::has_virtual_destructor_v<String64>);

// A text of len units, not all alike, so a misplaced copy shows.
std::u16string Text(std::size_t len) {
  std::u16string text(len, u'\0');
  for (std::size_t i = 0; i < len; ++i) text[i] = static_cast<char16_t>(u'a' + i % 26);
  return text;
}

template <int32_t N>
std::u16string Held(const CZelString<N>& s) {
  return s.m_pszHeap != nullptr ? s.m_pszHeap : s.m_szInline;
}

template <int32_t N>
char16_t* Assign(CZelString<N>& s, const std::u16string& text) {
  return AssignText(&s.m_pszHeap, s.m_szInline, &s.m_nCapacity, N, text.c_str());
}

class ZelStringTest : public ::testing::Test {
 protected:
  // The calls since the last check, when this build can see them.
  void ExpectCalls(const std::vector<HeapCall>& expected) {
    const std::vector<HeapCall> calls = heap_.Take();
    if (HeapWatch::OBSERVED) {
      EXPECT_EQ(calls, expected);
    }
  }

  // A heap buffer of capacity units: the block must be at least that large.
  static void ExpectBlock(const char16_t* block, int32_t capacity) {
    ASSERT_NE(block, nullptr);
#if defined(_WIN32)
    EXPECT_GE(GlobalSize(const_cast<char16_t*>(block)), 2u * static_cast<SIZE_T>(capacity));
#else
    (void)capacity;  // the request's size is in the calls
#endif
  }

  HeapWatch heap_;
};

TEST_F(ZelStringTest, ModuleStringHoldsTheEmptyTextInline) {
  EXPECT_EQ(g_ModuleString.m_szInline[0], u'\0');
  EXPECT_EQ(g_ModuleString.m_pszHeap, nullptr);
  EXPECT_EQ(g_ModuleString.m_nCapacity, 0);
}

TEST_F(ZelStringTest, FieldsFollowTheVirtualTablePointerInOrder) {
  String64 s(u"");
  // As addresses, so that the offsets are plain integer arithmetic.
  const auto base = reinterpret_cast<std::uintptr_t>(&s);
  const auto inline_at = reinterpret_cast<std::uintptr_t>(&s.m_szInline);
  EXPECT_EQ(inline_at - base, sizeof(void*));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&s.m_pszHeap) - inline_at, 128u);
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(&s.m_nCapacity),
            reinterpret_cast<std::uintptr_t>(&s.m_pszHeap));
}

// A text's length and the capacity it leaves.
struct Growth {
  std::size_t len;
  int32_t capacity;
};

void PrintTo(const Growth& g, std::ostream* out) {
  *out << "length " << g.len << ", capacity " << g.capacity;
}

using FirstText = Growth;  // capacity 0: held inline

class FirstTextTest : public ZelStringTest, public ::testing::WithParamInterface<FirstText> {};

// Up to 63 units inline; longer gets the larger of 128 and len + 1 units.
INSTANTIATE_TEST_SUITE_P(Lengths, FirstTextTest,
                         ::testing::Values(FirstText{0, 0}, FirstText{1, 0}, FirstText{63, 0},
                                           FirstText{64, 128}, FirstText{127, 128},
                                           FirstText{128, 129}, FirstText{300, 301}));

TEST_P(FirstTextTest, ConstructorPlacesText) {
  const std::u16string text = Text(GetParam().len);
  const int32_t capacity = GetParam().capacity;
  String64 s(text.c_str());

  EXPECT_EQ(Held(s), text);
  if (capacity == 0) {
    EXPECT_EQ(s.m_pszHeap, nullptr);
    EXPECT_EQ(s.m_nCapacity, 0);
    ExpectCalls({});
  } else {
    ExpectBlock(s.m_pszHeap, capacity);
    EXPECT_EQ(s.m_nCapacity, capacity);
    EXPECT_EQ(s.m_szInline[0], u'\0');  // the constructor's empty text stays
    ExpectCalls({Alloc(2u * capacity)});
  }
}

TEST_P(FirstTextTest, AssignReturnsTheBufferThatHoldsTheText) {
  const std::u16string text = Text(GetParam().len);
  String64 s(u"");
  char16_t* held = Assign(s, text);

  EXPECT_EQ(held, GetParam().capacity == 0 ? s.m_szInline : s.m_pszHeap);
  EXPECT_EQ(std::u16string(held), text);
}

using Regrowth = Growth;  // capacity 128: the buffer is kept

class RegrowthTest : public ZelStringTest, public ::testing::WithParamInterface<Regrowth> {};

// From a buffer of 128: what fits stays, however short; else the larger of 256
// and len + 1.
INSTANTIATE_TEST_SUITE_P(Lengths, RegrowthTest,
                         ::testing::Values(Regrowth{0, 128}, Regrowth{10, 128}, Regrowth{127, 128},
                                           Regrowth{128, 256}, Regrowth{255, 256},
                                           Regrowth{256, 257}, Regrowth{300, 301}));

TEST_P(RegrowthTest, ReplacesOnlyWhatDoesNotFit) {
  String64 s(Text(64).c_str());
  ASSERT_EQ(s.m_nCapacity, 128);
  char16_t* const old_block = s.m_pszHeap;
  std::char_traits<char16_t>::assign(s.m_szInline, 64, u'#');  // must stay as it is
  heap_.Take();

  const std::u16string text = Text(GetParam().len);
  const int32_t capacity = GetParam().capacity;
  char16_t* held = Assign(s, text);

  EXPECT_EQ(held, s.m_pszHeap);
  EXPECT_EQ(std::u16string(held), text);
  EXPECT_EQ(s.m_nCapacity, capacity);
  EXPECT_EQ(std::u16string(s.m_szInline, 64), std::u16string(64, u'#'));
  if (capacity == 128) {
    EXPECT_EQ(s.m_pszHeap, old_block);
    ExpectCalls({});
  } else {
    ExpectBlock(s.m_pszHeap, capacity);
    ExpectCalls({Free(old_block), Alloc(2u * capacity)});
  }
}

TEST_F(ZelStringTest, EveryInlineSizeIsServed) {
  CZelString<4> s(u"abc");
  EXPECT_EQ(s.m_pszHeap, nullptr);
  Assign(s, u"abcd");
  ExpectBlock(s.m_pszHeap, 8);
  EXPECT_EQ(s.m_nCapacity, 8);
  EXPECT_EQ(Held(s), u"abcd");
  ExpectCalls({Alloc(16)});
}

// Reads what a destroyed object left; volatile, so the reads are really made.
template <typename T>
T Remains(const T* at) {
  const auto* from = reinterpret_cast<const volatile unsigned char*>(at);
  unsigned char bytes[sizeof(T)] = {};
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = from[i];
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

class DestructionTest : public ZelStringTest, public ::testing::WithParamInterface<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(Lengths, DestructionTest, ::testing::Values(5, 200));

TEST_P(DestructionTest, ReleasesOnceAndLeavesTheEmptyTextInline) {
  alignas(String64) unsigned char storage[sizeof(String64)];
  String64* s = new (storage) String64(Text(GetParam()).c_str());
  char16_t* const block = s->m_pszHeap;
  ASSERT_EQ(block != nullptr, GetParam() >= 64);
  const char16_t* unit0 = &s->m_szInline[0];
  char16_t* const* heap = &s->m_pszHeap;
  const int32_t* capacity = &s->m_nCapacity;
  heap_.Take();

  s->~String64();

  if (block != nullptr) {
    ExpectCalls({Free(block)});
  } else {
    ExpectCalls({});
  }
  EXPECT_EQ(Remains(unit0), u'\0');
  EXPECT_EQ(Remains(heap), nullptr);
  EXPECT_EQ(Remains(capacity), 0);
}

TEST_F(ZelStringTest, DeleteReleasesTheBuffer) {
  String64* s = new String64(Text(100).c_str());
  char16_t* const block = s->m_pszHeap;
  ASSERT_NE(block, nullptr);
  heap_.Take();
#if defined(_WIN32)
  // No heap watch here: the system heap itself tells a live block from a
  // released one. Nothing is asked of the heap between the delete and the look.
  ASSERT_TRUE(HeapValidate(GetProcessHeap(), 0, block));
  delete s;
  EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, block)) << "the block is still allocated";
#else
  delete s;
  ExpectCalls({Free(block)});
#endif
}

// Refusing requests needs the native heap seam; Windows builds have none.
#if !defined(_WIN32)

TEST_F(ZelStringTest, RefusedFirstRequestLeavesTheEmptyTextInline) {
  const void* grown = nullptr;
  heap_.RefuseRequests(true);
  {
    String64 s(Text(64).c_str());
    ExpectCalls({Alloc(256)});
    EXPECT_EQ(s.m_pszHeap, nullptr);
    EXPECT_EQ(s.m_szInline[0], u'\0');
    EXPECT_EQ(s.m_nCapacity, 128);  // the attempt's, not consulted

    heap_.RefuseRequests(false);
    EXPECT_EQ(Assign(s, u"short"), s.m_szInline);
    EXPECT_EQ(Held(s), u"short");
    Assign(s, Text(70));  // a fresh request, as from no buffer
    ExpectCalls({Alloc(256)});
    EXPECT_EQ(Held(s), Text(70));
    grown = s.m_pszHeap;

    heap_.RefuseRequests(true);
    Assign(s, Text(500));
  }
  // The refused replacement left nothing for the destructor to release.
  ExpectCalls({Free(grown), Alloc(2 * 501)});
}

TEST_F(ZelStringTest, RefusedReplacementHasReleasedTheOldBufferFirst) {
  String64 s(Text(64).c_str());
  char16_t* const old_block = s.m_pszHeap;
  heap_.Take();
  heap_.RefuseRequests(true);

  char16_t* held = Assign(s, Text(128));

  ExpectCalls({Free(old_block), Alloc(512)});
  EXPECT_EQ(held, s.m_szInline);
  EXPECT_EQ(s.m_pszHeap, nullptr);
  EXPECT_EQ(s.m_szInline[0], u'\0');
}

TEST_F(ZelStringTest, RefusedRequestWritesNothingPastTheInlineBuffer) {
  constexpr int32_t INLINE = 64;
  std::u16string area(2 * INLINE, u'#');
  char16_t* heap = nullptr;
  int32_t capacity = 0;
  heap_.RefuseRequests(true);

  const std::u16string text = Text(INLINE);
  char16_t* held = AssignText(&heap, area.data(), &capacity, INLINE, text.c_str());

  EXPECT_EQ(held, area.data());
  EXPECT_EQ(area[0], u'\0');
  EXPECT_EQ(area.substr(INLINE), std::u16string(INLINE, u'#'));
}

#endif

}  // namespace

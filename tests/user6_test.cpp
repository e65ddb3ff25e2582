// User6 through the stand-in host: the elements it writes, the count it
// returns, the host operations it makes, and what it leaves alone.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "run_patterns.h"
#include "user_functions.h"

namespace {

using namespace std::string_literals;

class User6Test : public HostTest {
 protected:
  void ExpectCount(int32_t count) {
    EXPECT_EQ(Result().type, TYPE_INTEGER);
    EXPECT_EQ(Result().integer, count);
    ExpectUntouchedFrom(2);  // the integer takes units 0 and 1 of the room
  }
  void ExpectAllZero(std::u16string_view array, int32_t highest) {
    EXPECT_EQ(Elements(array, 0, highest + 1), std::vector<int32_t>(highest + 1, 0));
  }
};

TEST_F(User6Test, PacksPairsFromTheStartIndex) {
  DefineText(u"T", u"AB");
  DefineArray(u"A", 20);
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[10]")});
  ExpectCount(1);
  EXPECT_EQ(Elements(u"A", 9, 3), (std::vector<int32_t>{0, 65 + 256 * 66, 0}));
  ExpectOps({Op::GetVar(u"T"), Op::GetVar(u"A[10]"), Op::FindVar(u"A[10]"), Op::ReadString(u"T"),
             Op::WriteInt2(u"A", 10, 65 + 256 * 66)});
}

// first + 256 * second, unmasked; an odd text's last element has second 0.
TEST_F(User6Test, PacksEveryCodeUnitAsIs) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<int32_t> values;
  };
  const Case cases[] = {
      {"empty", u"", {}},
      {"one character", u"A", {65}},
      {"even length", u"ABCD", {0x4241, 0x4443}},
      {"odd length", u"ABCDE", {0x4241, 0x4443, 0x45}},
      {"whitespace", u" \t\n\r\u00A0", {0x0920, 0x0D0A, 0xA0}},
      {"codes 128 to 255", u"\u0080\u00FF\u00C9", {0xFF80, 0xC9}},
      {"321 alone is 65 then 1", u"\u0141", {321}},
      {"65, 1", u"A\u0001", {321}},
      {"second above 255 reaches bit 16", u"A\u012C", {65 + 256 * 300}},
      {"largest value", u"\uFFFF\uFFFF", {65535 + 256 * 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefineText(u"T", c.text);
    DefineArray(u"A", 9);
    Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[2]")});
    const auto n = static_cast<int32_t>(c.values.size());
    ExpectCount(n);
    EXPECT_EQ(Elements(u"A", 2, n), c.values);
    EXPECT_EQ(Elements(u"A", 2 + n, 8 - n), std::vector<int32_t>(8 - n, 0));
    ExpectOps(std::vector{Op::GetVar(u"T"), Op::GetVar(u"A[2]"), Op::FindVar(u"A[2]"),
                          Op::ReadString(u"T")} +
              Writes(u"A", 2, c.values));
  }
}

// The text the host gives for a name, asked for as User6 asks.
std::u16string HostText(std::u16string_view name) {
  VarRef ref{};
  char16_t text[1025] = {};
  if (QvxResolve(std::u16string(name).c_str(), &ref) == 0 || QVReadString(&ref, text, 1025) == 0) {
    ADD_FAILURE() << "the host gives no text for u\"" << Printable(name) << "\"";
  }
  return text;
}

// The source is whatever variable its name denotes: the plug-in packs the
// text the host gives for it, read once, before the first element is written.
TEST_F(User6Test, PacksWhatTheHostGivesForEveryKindOfSource) {
  struct Case {
    const char* what;
    std::u16string source;
    std::u16string gives;  // QVReadString's text
  };
  const Case cases[] = {
      {"text variable", u"T", u"Hi!"},
      {"integer variable: its decimal text", u"N", u"-1234"},
      {"element by literal index", u"B[2]", u"4660"},
      {"element through an index variable, which the host reads", u"B[I]", u"4660"},
      {"the destination array: its element 0", u"A", u"77"},
      {"an element of the run itself", u"A[3]", u"987654"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefineText(u"T", u"Hi!");
    DefineInt(u"N", -1234);
    DefineInt(u"I", 2);
    DefineArray(u"B", 4);
    SetElements(u"B", 2, {4660});
    DefineArray(u"A", 9);
    std::vector<int32_t> after = {77, 0, 0, 987654, 0, 0, 0, 0, 0, 0};
    SetElements(u"A", 0, after);
    EXPECT_EQ(HostText(c.source), c.gives);

    Call(User6, {Arg::Text(c.source), Arg::Text(u"A[2]")});
    const std::vector<int32_t> values = Packed(c.gives);
    ExpectCount(static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), after.begin() + 2);
    EXPECT_EQ(Elements(u"A", 0, 10), after);
    ExpectOps(std::vector{Op::GetVar(c.source), Op::GetVar(u"A[2]"), Op::FindVar(u"A[2]"),
                          Op::ReadString(c.source)} +
              Writes(u"A", 2, values));
  }
}

// With start s and highest h, min((n + 1) / 2, h - s + 1) elements; the text
// is read all the same.
TEST_F(User6Test, RunEndsWithTheTextOrTheArray) {
  struct Case {
    const char* what;
    int32_t highest;
    int32_t start;
    int32_t length;
    int32_t written;
  };
  const Case cases[] = {
      {"text ends first", 9, 5, 7, 4},
      {"array ends first", 9, 0, 30, 10},
      {"array ends in the middle of a pair", 9, 6, 9, 4},
      {"start at the highest index", 9, 9, 5, 1},
      {"start above the highest index", 9, 10, 5, 0},
      {"1024 units, the most the buffer holds", 600, 0, 1024, 512},
      {"1023 units", 600, 3, 1023, 512},
      {"a longer text: its first 1024 units", 600, 0, 3000, 512},
      {"highest index with bit 16 set", 65541, 0, 40, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string text = Letters(c.length);
    const std::u16string name = Indexed(u"A", c.start);
    DefineText(u"T", text);
    DefineArray(u"A", c.highest);
    Call(User6, {Arg::Text(u"T"), Arg::Text(name)});
    ExpectCount(c.written);
    std::vector<int32_t> values = Packed(text);
    values.resize(static_cast<size_t>(c.written));
    ExpectOps(
        std::vector{Op::GetVar(u"T"), Op::GetVar(name), Op::FindVar(name), Op::ReadString(u"T")} +
        Writes(u"A", c.start, values));
    if (c.start + c.written <= c.highest) {
      EXPECT_EQ(Elements(u"A", c.start + c.written, 1), std::vector<int32_t>{0});
    }
  }
}

// The highest index is read from the definition before every element: a host
// that shrinks the array during the run ends it at the new end.
TEST_F(User6Test, HighestIndexIsReadBeforeEveryElement) {
  const std::u16string text = Letters(20);
  DefineText(u"T", text);
  DefineArray(u"A", 9);
  ASSERT_TRUE(QvxShrinkArrayAfter(u"A", 2, 3));
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[1]")});
  ExpectCount(3);
  std::vector<int32_t> values = Packed(text);
  values.resize(3);
  ExpectOps(std::vector{Op::GetVar(u"T"), Op::GetVar(u"A[1]"), Op::FindVar(u"A[1]"),
                        Op::ReadString(u"T")} +
            Writes(u"A", 1, values));
  EXPECT_EQ(Elements(u"A", 0, 4), (std::vector<int32_t>{0, values[0], values[1], values[2]}));
}

// Below two arguments the argument array is not read at all: its entries are
// null here, and for negative counts the array itself.
TEST_F(User6Test, TooFewArgumentsReadNoArgument) {
  DefineText(u"T", u"AB");
  DefineArray(u"A", 9);
  Call(User6, {Arg::Text(u"T")});
  ExpectCount(0);
  ExpectOps({});
  Call(User6, {}, 0);
  ExpectCount(0);
  ExpectOps({});
  for (int32_t argc : {-1, INT_MIN}) {
    CallWithoutArgumentArray(User6, argc);
    ExpectCount(0);
    ExpectOps({});
  }
  ExpectAllZero(u"A", 9);
}

// Each failure, in the order tested, with the host operations made before it;
// all come before the first write.
TEST_F(User6Test, FailuresGiveZeroAndWriteNothing) {
  DefineText(u"T", u"ABCD");
  DefineArray(u"A", 9);
  DefineArray(u"N", 9, false);
  DefineInt(u"I", 2);
  struct Case {
    const char* what;
    std::vector<Arg> args;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"source name not text", {Arg::Int(1), Arg::Text(u"A[0]")}, {}},
      {"source name of type 0, array name not text", {Arg::Typed(0), Arg::Int(3)}, {}},
      {"array name not text", {Arg::Text(u"T"), Arg::Int(3)}, {}},
      {"array name of type 7", {Arg::Text(u"T"), Arg::Typed(7)}, {}},
      {"no source variable: the array name is not resolved",
       {Arg::Text(u"X"), Arg::Text(u"A[0]")},
       {Op::GetVarFails(u"X")}},
      {"no array variable",
       {Arg::Text(u"T"), Arg::Text(u"X[0]")},
       {Op::GetVar(u"T"), Op::GetVarFails(u"X[0]")}},
      {"no definition: the text is not read",
       {Arg::Text(u"T"), Arg::Text(u"N[0]")},
       {Op::GetVar(u"T"), Op::GetVar(u"N[0]"), Op::FindVar(u"N[0]", false)}},
      {"no definition: the index variable is not read",
       {Arg::Text(u"T"), Arg::Text(u"N[I]")},
       {Op::GetVar(u"T"), Op::GetVar(u"N[I]"), Op::FindVar(u"N[I]", false)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call(User6, c.args);
    ExpectCount(0);
    ExpectOps(c.ops);
  }
  ExpectAllZero(u"A", 9);
  ExpectAllZero(u"N", 9);
}

TEST_F(User6Test, StartThroughAnIndexVariableIsReadOnceBeforeTheText) {
  DefineText(u"T", u"ABCDE");
  DefineArray(u"A", 20);
  DefineInt(u"I", 3);
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[I]")});
  ExpectCount(3);
  ExpectOps(std::vector{Op::GetVar(u"T"), Op::GetVar(u"A[I]"), Op::FindVar(u"A[I]"),
                        Op::ReadIndex(u"I"), Op::ReadString(u"T")} +
            Writes(u"A", 3, {0x4241, 0x4443, 0x45}));
}

// Only elements 0 to 32768 can be addressed through the index word: a run
// from below 0 writes nothing, and one reaching 32768 stops after it even
// where the array goes on. The runtime counts a fault for any other element.
TEST_F(User6Test, RunStaysWithinTheIndexWord) {
  const std::u16string text = Letters(20);
  const std::vector<int32_t> values = Packed(text);
  DefineText(u"T", text);
  struct Case {
    int32_t start;
    int32_t written;
  };
  const Case cases[] = {{-1, 0},    {-40, 0},   {INT_MIN, 0}, {INT_MAX, 0},
                        {32765, 4}, {32768, 1}, {32769, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start);
    DefineArray(u"A", QVX_HIGHEST_MAX);
    DefineInt(u"I", c.start);
    Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[I]")});
    ExpectCount(c.written);
    ExpectOps(
        std::vector{Op::GetVar(u"T"), Op::GetVar(u"A[I]"), Op::FindVar(u"A[I]"),
                    Op::ReadIndex(u"I"), Op::ReadString(u"T")} +
        Writes(u"A", c.start, std::vector<int32_t>(values.begin(), values.begin() + c.written)));
  }
  EXPECT_EQ(Elements(u"A", 32769, 1), std::vector<int32_t>{0});
}

// A host that leaves the buffer as it was packs the empty text, not what the
// stack held: the first call leaves a text where the second's buffer lies.
TEST_F(User6Test, HostLeavingTheBufferUntouchedPacksTheEmptyText) {
  DefineText(u"T", Letters(1024));
  DefineArray(u"A", 600);
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[0]")});
  ExpectCount(512);
  DefineArray(u"A", 600);
  QvxSetReadStringMode(QVX_READSTRING_UNTOUCHED);
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[0]")});
  ExpectCount(0);
  ExpectOps({Op::GetVar(u"T"), Op::GetVar(u"A[0]"), Op::FindVar(u"A[0]"), Op::ReadString(u"T")});
  ExpectAllZero(u"A", 600);
}

// A host that fills all 1025 units without a NUL: the first 1024 are packed.
TEST_F(User6Test, HostFillingEveryUnitPacksTheFirst1024) {
  DefineText(u"T", u"ABC");
  DefineArray(u"A", 600);
  QvxSetReadStringMode(QVX_READSTRING_FILL_NO_NUL);  // the text, then '#' to the end
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[0]")});
  ExpectCount(512);
  const std::vector<int32_t> values = Packed(u"ABC" + std::u16string(1021, u'#'));
  ASSERT_EQ(values.size(), 512u);
  EXPECT_EQ(Elements(u"A", 0, 512), values);
  EXPECT_EQ(Elements(u"A", 512, 1), std::vector<int32_t>{0});
  ExpectOps(std::vector{Op::GetVar(u"T"), Op::GetVar(u"A[0]"), Op::FindVar(u"A[0]"),
                        Op::ReadString(u"T")} +
            Writes(u"A", 0, values));
}

// A host that leaves junk behind the text's NUL: the elements written and the
// result are those of the text alone. An odd text ends inside its last pair,
// with the junk right behind that pair.
TEST_F(User6Test, JunkBehindTheNulIsNotPacked) {
  QvxSetReadStringMode(QVX_READSTRING_FILLED);  // the text, its NUL, then '#' to the end
  for (const int32_t length : {0, 1, 2, 5, 6, 1023}) {
    SCOPED_TRACE(testing::Message() << length << " units");
    const std::u16string text = Letters(length);
    DefineText(u"T", text);
    DefineArray(u"A", 600);
    Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[3]")});
    const std::vector<int32_t> values = Packed(text);
    ExpectCount(static_cast<int32_t>(values.size()));
    ExpectOps(std::vector{Op::GetVar(u"T"), Op::GetVar(u"A[3]"), Op::FindVar(u"A[3]"),
                          Op::ReadString(u"T")} +
              Writes(u"A", 3, values));
    std::vector<int32_t> array(601, 0);
    std::copy(values.begin(), values.end(), array.begin() + 3);
    EXPECT_EQ(Elements(u"A", 0, 601), array);
  }
}

TEST_F(User6Test, FurtherArgumentsAreIgnored) {
  DefineText(u"T", u"AB");
  DefineArray(u"A", 9);
  Call(User6, {Arg::Text(u"T"), Arg::Text(u"A[1]"), Arg::Typed(0)}, 6);
  ExpectCount(1);
  ExpectOps({Op::GetVar(u"T"), Op::GetVar(u"A[1]"), Op::FindVar(u"A[1]"), Op::ReadString(u"T"),
             Op::WriteInt2(u"A", 1, 0x4241)});
}

}  // namespace

// User5 through the stand-in host: the text it writes into the result, unit
// by unit up to and including the NUL at 2n, the host operations it makes, and
// that it writes nothing beyond.
#include <climits>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "run_patterns.h"
#include "user_functions.h"

namespace {

using namespace std::string_literals;

class User5Test : public HostTest {
 protected:
  void DefinePatterned(std::u16string_view name, int32_t highest, int32_t first, int32_t count) {
    DefineArray(name, highest);
    std::vector<int32_t> values;
    for (int32_t i = first; i < first + count; ++i) values.push_back(Pattern(i));
    SetElements(name, first, values);
  }

  // The preset alone: type TYPE_STRING, unit 0 NUL, nothing else written.
  void ExpectPresetOnly() {
    EXPECT_EQ(Result().type, TYPE_STRING);
    EXPECT_EQ(ResultUnits(1), u"\0"s);
    ExpectUntouchedFrom(1);
  }
};

TEST_F(User5Test, ReadsTheRunLowByteFirst) {
  DefineArray(u"A", 9);
  SetElements(u"A", 2, {0x4241, 0x4443, 0x4645});
  Call(User5, {Arg::Text(u"A[2]"), Arg::Int(3)});
  EXPECT_EQ(Result().type, TYPE_STRING);
  EXPECT_EQ(ResultUnits(7), u"ABCDEF\0"s);
  ExpectUntouchedFrom(7);
  ExpectOps(std::vector{Op::GetVar(u"A[2]"), Op::FindVar(u"A[2]")} + ReadInts(u"A", 2, 3));
}

// Every element of the run is read and both its units written, zero bytes
// included; only the low 16 bits count, each byte as the unit of its value.
TEST_F(User5Test, WritesBothUnitsOfEveryElementWhateverTheBytes) {
  struct Case {
    const char* what;
    std::vector<int32_t> values;
    std::u16string units;  // positions 0 to 2n
  };
  const Case cases[] = {
      {"zero high byte last: odd length", {0x4241, 0x0043}, u"ABC\0\0"s},
      {"zero low byte first: empty text", {0x4100, 0x4443}, u"\0ACD\0"s},
      {"zero high byte first: one character", {0x0041, 0x4443}, u"A\0CD\0"s},
      {"bits above 15 ignored", {0x7FFF4241, static_cast<int32_t>(0x80014443)}, u"ABCD\0"s},
      {"-1 gives two units 255", {-1}, u"\u00FF\u00FF\0"s},
      {"bytes 128 to 255 unchanged",
       {0x8180, 0xFFFE, 0xA0C9},
       u"\u0080\u0081\u00FE\u00FF\u00C9\u00A0\0"s},
      {"all zero", {0, 0}, u"\0\0\0\0\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefineArray(u"A", 9);
    SetElements(u"A", 4, c.values);
    const auto n = static_cast<int32_t>(c.values.size());
    Call(User5, {Arg::Text(u"A[4]"), Arg::Int(n)});
    EXPECT_EQ(Result().type, TYPE_STRING);
    EXPECT_EQ(ResultUnits(2 * n + 1), c.units);
    ExpectUntouchedFrom(2 * n + 1);
    ExpectOps(std::vector{Op::GetVar(u"A[4]"), Op::FindVar(u"A[4]")} + ReadInts(u"A", 4, n));
  }
}

// Below two arguments the argument array is not read at all: its entries are
// null here, and for negative counts the array itself.
TEST_F(User5Test, TooFewArgumentsReadNoArgument) {
  DefineArray(u"A", 9);
  Call(User5, {Arg::Text(u"A[0]")});
  ExpectPresetOnly();
  ExpectOps({});
  Call(User5, {}, 0);
  ExpectPresetOnly();
  ExpectOps({});
  for (int32_t argc : {-1, INT_MIN}) {
    CallWithoutArgumentArray(User5, argc);
    ExpectPresetOnly();
    ExpectOps({});
  }
}

// Each failure, in the order tested, with the host operations made before it.
TEST_F(User5Test, FailuresLeaveTheEmptyText) {
  DefineArray(u"A", 9);
  DefineArray(u"N", 9, false);
  DefineInt(u"I", 2);
  struct Case {
    const char* what;
    std::vector<Arg> args;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"name not text", {Arg::Int(1), Arg::Int(3)}, {}},
      {"name of type 0", {Arg::Typed(0), Arg::Int(3)}, {}},
      {"bad name before bad count", {Arg::Typed(7), Arg::Text(u"3")}, {}},
      {"count not an integer", {Arg::Text(u"A[0]"), Arg::Text(u"3")}, {}},
      {"count of type 2", {Arg::Text(u"A[0]"), Arg::Typed(2, 3)}, {}},
      {"no such variable", {Arg::Text(u"B[0]"), Arg::Int(3)}, {Op::GetVarFails(u"B[0]")}},
      {"no definition",
       {Arg::Text(u"N[0]"), Arg::Int(3)},
       {Op::GetVar(u"N[0]"), Op::FindVar(u"N[0]", false)}},
      {"no definition: the index variable is not read",
       {Arg::Text(u"N[I]"), Arg::Int(3)},
       {Op::GetVar(u"N[I]"), Op::FindVar(u"N[I]", false)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call(User5, c.args);
    ExpectPresetOnly();
    ExpectOps(c.ops);
  }
}

// The run goes on while k < count, k < 1025 and start + k <= highest.
TEST_F(User5Test, RunStopsAtTheFirstLimit) {
  struct Case {
    const char* what;
    int32_t highest;
    int32_t start;
    int32_t count;
    int32_t read;
  };
  const Case cases[] = {
      {"count 0", 9, 2, 0, 0},
      {"negative count", 9, 2, -5, 0},
      {"most negative count", 9, 2, INT_MIN, 0},
      {"count within the array", 9, 2, 4, 4},
      {"count past the highest index", 9, 7, 10, 3},
      {"start at the highest index", 9, 9, 4, 1},
      {"start above the highest index", 9, 10, 4, 0},
      {"start far above the highest index", 9, 32768, 4, 0},
      {"1025 elements", 2000, 3, 1025, 1025},
      {"count above 1025", 2000, 3, 1026, 1025},
      {"largest count", 2000, 0, INT_MAX, 1025},
      {"1025 elements end at the highest index", 1024, 0, 5000, 1025},
      {"highest index with bit 16 set", 65541, 0, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefinePatterned(u"A", c.highest, 0, c.highest + 1);
    const std::u16string literal = Indexed(u"A", c.start);
    Call(User5, {Arg::Text(literal), Arg::Int(c.count)});
    EXPECT_EQ(ResultUnits(2 * c.read + 1), PatternText(c.start, c.read) + u'\0');
    ExpectUntouchedFrom(2 * c.read + 1);
    ExpectOps(std::vector{Op::GetVar(literal), Op::FindVar(literal)} +
              ReadInts(u"A", c.start, c.read));
  }
}

// The highest index is read from the definition before every element: a host
// that shrinks the array during the run ends it at the new end.
TEST_F(User5Test, HighestIndexIsReadBeforeEveryElement) {
  DefinePatterned(u"A", 9, 0, 10);
  ASSERT_TRUE(QvxShrinkArrayAfter(u"A", 3, 4));
  Call(User5, {Arg::Text(u"A[1]"), Arg::Int(9)});
  EXPECT_EQ(ResultUnits(9), PatternText(1, 4) + u'\0');
  ExpectUntouchedFrom(9);
  ExpectOps(std::vector{Op::GetVar(u"A[1]"), Op::FindVar(u"A[1]")} + ReadInts(u"A", 1, 4));
}

TEST_F(User5Test, StartThroughAnIndexVariableIsReadOnceBeforeTheRun) {
  DefinePatterned(u"A", 20, 0, 21);
  DefineInt(u"I", 7);
  Call(User5, {Arg::Text(u"A[I]"), Arg::Int(3)});
  EXPECT_EQ(ResultUnits(7), PatternText(7, 3) + u'\0');
  ExpectUntouchedFrom(7);
  ExpectOps(std::vector{Op::GetVar(u"A[I]"), Op::FindVar(u"A[I]"), Op::ReadIndex(u"I")} +
            ReadInts(u"A", 7, 3));

  Call(User5, {Arg::Text(u"A[I]"), Arg::Int(0)});
  ExpectPresetOnly();
  ExpectOps({Op::GetVar(u"A[I]"), Op::FindVar(u"A[I]"), Op::ReadIndex(u"I")});
}

// Only elements 0 to 32768 can be addressed through the index word: a run
// from below 0 reads nothing, and one reaching 32768 stops after it even where
// the array goes on. The runtime counts a fault for any other element read.
TEST_F(User5Test, RunStaysWithinTheIndexWord) {
  DefineArray(u"A", QVX_HIGHEST_MAX);  // 131071
  for (int32_t first : {0, 32700}) {
    std::vector<int32_t> values;
    for (int32_t i = first; i <= first + 100; ++i) values.push_back(Pattern(i));
    SetElements(u"A", first, values);
  }
  struct Case {
    int32_t start;
    int32_t read;
  };
  const Case cases[] = {{-1, 0},    {-2, 0},    {INT_MIN, 0}, {INT_MAX, 0}, {INT_MAX - 5, 0},
                        {32760, 9}, {32768, 1}, {32769, 0},   {0, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start);
    DefineInt(u"I", c.start);
    Call(User5, {Arg::Text(u"A[I]"), Arg::Int(20)});
    EXPECT_EQ(ResultUnits(2 * c.read + 1), PatternText(c.start, c.read) + u'\0');
    ExpectUntouchedFrom(2 * c.read + 1);
    ExpectOps(std::vector{Op::GetVar(u"A[I]"), Op::FindVar(u"A[I]"), Op::ReadIndex(u"I")} +
              ReadInts(u"A", c.start, c.read));
  }
  Call(User5, {Arg::Text(u"A[32768]"), Arg::Int(3)});
  EXPECT_EQ(ResultUnits(3), PatternText(32768, 1) + u'\0');
  ExpectOps(std::vector{Op::GetVar(u"A[32768]"), Op::FindVar(u"A[32768]")} +
            ReadInts(u"A", 32768, 1));
}

TEST_F(User5Test, FurtherArgumentsAreIgnored) {
  DefinePatterned(u"A", 9, 0, 10);
  // A third record of an odd type, then entries that are null.
  Call(User5, {Arg::Text(u"A[1]"), Arg::Int(2), Arg::Typed(0)}, 6);
  EXPECT_EQ(ResultUnits(5), PatternText(1, 2) + u'\0');
  ExpectUntouchedFrom(5);
  ExpectOps(std::vector{Op::GetVar(u"A[1]"), Op::FindVar(u"A[1]")} + ReadInts(u"A", 1, 2));
}

}  // namespace

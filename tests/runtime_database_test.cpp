// The test API's variable database: definitions, numbers, kinds and limits.
#include <set>
#include <string>

#include "host_fixture.h"

namespace {

using RuntimeDatabase = HostTest;

TEST_F(RuntimeDatabase, EveryNumberFrom1To32767IsHandedOutOnce) {
  std::set<int32_t> numbers;
  for (int32_t k = 0; k < 32767; ++k) {
    std::string digits = "V" + std::to_string(k);
    std::u16string name(digits.begin(), digits.end());
    int32_t number = QvxDefineInt(name.c_str(), k);
    ASSERT_GE(number, 1) << k;
    ASSERT_LE(number, 32767);
    // The set drops duplicates, so 32767 entries within 1 to 32767 mean that no number was
    // repeated or left out.
    numbers.insert(number);
  }
  EXPECT_EQ(numbers.size(), 32767u);
  std::vector<int32_t> listed(32767);
  ASSERT_EQ(QvxVarNumbers(listed.data(), 32767), 32767);
  EXPECT_EQ(std::set<int32_t>(listed.begin(), listed.end()), numbers);
  // With every number taken a new name is refused, while an existing one can still be redefined.
  EXPECT_EQ(QvxDefineInt(u"OneTooMany", 0), 0);
  EXPECT_NE(QvxDefineInt(u"V0", 5), 0) << "redefining needs no new number";
}

TEST_F(RuntimeDatabase, NumbersAreNotSmallCounts) {
  DefineInt(u"First", 0);
  int32_t second = DefineInt(u"Second", 0);
  EXPECT_GT(second, 255) << "a number needs both bytes of the ref";
}

TEST_F(RuntimeDatabase, DefinitionsRefuseBadNamesAndSizes) {
  const std::u16string bad_names[] = {u"",     u"1a",   u"a b",
                                      u"A[1]", u"A[I]", std::u16string(33, u'x')};
  for (const auto& name : bad_names) {
    SCOPED_TRACE(Printable(name));
    EXPECT_EQ(QvxDefineInt(name.c_str(), 1), 0);
    EXPECT_EQ(QvxDefineText(name.c_str(), u"t"), 0);
    EXPECT_EQ(QvxDefineArray(name.c_str(), 1, 1), 0);
  }
  EXPECT_EQ(QvxDefineInt(nullptr, 1), 0);
  EXPECT_EQ(QvxDefineArray(u"A", -1, 1), 0);
  EXPECT_EQ(QvxDefineArray(u"A", QVX_HIGHEST_MAX + 1, 1), 0);
  EXPECT_EQ(QvxDefineText(u"T", nullptr), 0);
  // A text of exactly QVX_TEXT_MAX units is accepted and one unit more is refused, both when
  // defining and when setting. The refused calls leave the earlier text in place.
  std::u16string longest(QVX_TEXT_MAX, u't');
  EXPECT_NE(QvxDefineText(u"T", longest.c_str()), 0);
  EXPECT_EQ(QvxDefineText(u"T", (longest + u"t").c_str()), 0);
  EXPECT_EQ(QvxSetText(u"T", (longest + u"t").c_str()), 0);
  EXPECT_EQ(TextOf(u"T"), longest);
}

TEST_F(RuntimeDatabase, AccessorsWorkOnTheirOwnKindOnly) {
  DefineInt(u"N", 4);
  DefineText(u"T", u"abc");
  DefineArray(u"A", 2);
  int32_t value = 0;
  char16_t buffer[4];
  EXPECT_EQ(QvxSetInt(u"T", 1), 0);
  EXPECT_EQ(QvxGetInt(u"A", &value), 0);
  EXPECT_EQ(QvxSetText(u"N", u"x"), 0);
  // These two refuse with -1 because 0 is a valid answer for them: the length of an empty text, or
  // the highest index of an array with one element.
  EXPECT_EQ(QvxGetText(u"N", buffer, 4), -1);
  EXPECT_EQ(QvxArrayHighest(u"N"), -1);
  EXPECT_EQ(QvxSetElement(u"T", 0, 1), 0);
  // A highest index of 2 means elements 0 to 2, so 3 and -1 fall just outside on either side.
  EXPECT_EQ(QvxSetElement(u"A", 3, 1), 0);
  EXPECT_EQ(QvxSetElement(u"A", -1, 1), 0);
  EXPECT_EQ(QvxGetElement(u"A", 3, &value), 0);
  EXPECT_EQ(QvxGetInt(u"nope", &value), 0);
  EXPECT_EQ(QvxVarNumber(u"nope"), 0);

  EXPECT_NE(QvxSetInt(u"N", -9), 0);
  EXPECT_EQ(IntOf(u"N"), -9);
  EXPECT_NE(QvxSetText(u"T", u"longer"), 0);
  // Room for 4 units takes three of the text and the NUL. The return value is the length of the
  // whole text, so a caller can tell that the copy was cut.
  EXPECT_EQ(QvxGetText(u"T", buffer, 4), 6) << "the full length";
  EXPECT_EQ(std::u16string_view(buffer), u"lon");
  EXPECT_NE(QvxSetElement(u"A", 2, 77), 0);
  EXPECT_EQ(Elements(u"A", 0, 3), (std::vector<int32_t>{0, 0, 77}));
}

// One query gives a variable's kind and whether QVFindVar finds its
// definition.
TEST_F(RuntimeDatabase, KindAndDefinitionInOneQuery) {
  DefineInt(u"N", 4);
  DefineText(u"T", u"abc");
  DefineArray(u"A", 2);
  DefineArray(u"U", 2, false);
  const struct {
    const char16_t* name;
    int32_t kind;
    int32_t has_definition;
  } cases[] = {{u"N", QVX_KIND_INT, 1},   {u"T", QVX_KIND_TEXT, 1},    {u"A", QVX_KIND_ARRAY, 1},
               {u"U", QVX_KIND_ARRAY, 0}, {u"nope", QVX_KIND_NONE, 0}, {u"A[1]", QVX_KIND_NONE, 0}};
  for (const auto& c : cases) {
    // Starting from -1 shows that the query stores a 0 even when there is no such variable.
    int32_t has_definition = -1;
    EXPECT_EQ(QvxVarKind(c.name, &has_definition), c.kind) << Printable(c.name);
    EXPECT_EQ(has_definition, c.has_definition) << Printable(c.name);
    EXPECT_EQ(QvxVarKind(c.name, nullptr), c.kind);
  }
  EXPECT_EQ(QvxVarKind(nullptr, nullptr), QVX_KIND_NONE);
}

// The bulk copies take the whole range or nothing: a refused one leaves both
// the array and the caller's values as they were.
TEST_F(RuntimeDatabase, BulkElementCopiesAreAllOrNothing) {
  DefineArray(u"A", 4);
  DefineInt(u"N", 1);
  const int32_t three[] = {7, 8, 9};
  ASSERT_NE(QvxSetElements(u"A", 1, 3, three), 0);
  int32_t all[5] = {};
  ASSERT_NE(QvxGetElements(u"A", 0, 5, all), 0);
  EXPECT_EQ(std::vector<int32_t>(all, all + 5), (std::vector<int32_t>{0, 7, 8, 9, 0}));
  struct Case {
    const char* what;
    const char16_t* name;
    int32_t first;
    int32_t count;
  };
  // The first case covers elements 3 to 5 of an array that ends at 4: two of them exist, yet none
  // may be copied. The second shows that a count of 0 does not excuse a start beyond the end.
  const Case refused[] = {
      {"past the highest index", u"A", 3, 3}, {"first above it", u"A", 5, 0},
      {"first below 0", u"A", -1, 2},         {"negative count", u"A", 0, -1},
      {"not an array", u"N", 0, 1},           {"no variable", u"B", 0, 1},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The -5 serves both calls: it would turn up in the array if the refused set had stored
    // anything, and it would vanish from here if the refused get had.
    int32_t values[3] = {-5, -5, -5};
    EXPECT_EQ(QvxSetElements(c.name, c.first, c.count, values), 0);
    EXPECT_EQ(QvxGetElements(c.name, c.first, c.count, values), 0);
    EXPECT_EQ(std::vector<int32_t>(values, values + 3), (std::vector<int32_t>{-5, -5, -5}));
    EXPECT_EQ(Elements(u"A", 0, 5), (std::vector<int32_t>{0, 7, 8, 9, 0}));
  }
  EXPECT_EQ(QvxGetElements(u"A", 0, 1, nullptr), 0);
}

TEST_F(RuntimeDatabase, RedefinitionReplacesKindAndValue) {
  int32_t number = DefineArray(u"X", 5);
  SetElements(u"X", 0, {1, 2, 3});
  EXPECT_EQ(DefineArray(u"X", 3), number);
  EXPECT_EQ(Elements(u"X", 0, 4), (std::vector<int32_t>{0, 0, 0, 0})) << "elements 0 until written";
  EXPECT_EQ(DefineText(u"X", u"now text"), number);
  EXPECT_EQ(QvxArrayHighest(u"X"), -1);
  EXPECT_EQ(TextOf(u"X"), u"now text");
}

TEST_F(RuntimeDatabase, NamesOfNumbersAndReset) {
  int32_t number = DefineInt(u"Counter", 1);
  char16_t name[8];
  // The seven units of the name and its NUL fill this room exactly. With room for 4 the name is
  // cut to three units, and the call still reports success.
  ASSERT_NE(QvxVarName(number, name, 8), 0);
  EXPECT_EQ(std::u16string_view(name), u"Counter");
  ASSERT_NE(QvxVarName(number, name, 4), 0);
  EXPECT_EQ(std::u16string_view(name), u"Cou");
  EXPECT_EQ(QvxVarName(0, name, 8), 0);
  // Only one variable is defined, so the next number belongs to nobody.
  EXPECT_EQ(QvxVarName(number + 1, name, 8), 0);
  QvxReset();
  EXPECT_EQ(QvxVarNumber(u"Counter"), 0);
  EXPECT_EQ(QvxVarName(number, name, 8), 0);
}

// The list holds each live variable once, in the order of definition, and
// says how many there are whatever room it was given.
TEST_F(RuntimeDatabase, TheListOfNumbersHoldsEveryVariableOnce) {
  EXPECT_EQ(QvxVarNumbers(nullptr, 0), 0);
  const int32_t b = DefineInt(u"B", 1);
  const int32_t a = DefineText(u"A", u"x");
  const int32_t c = DefineArray(u"C", 3);
  DefineInt(u"A", 2);  // redefined: the same number, listed once
  // The -7 entries show that slots beyond the three variables are not written.
  int32_t numbers[5] = {-7, -7, -7, -7, -7};
  EXPECT_EQ(QvxVarNumbers(numbers, 5), 3);
  EXPECT_EQ(std::vector<int32_t>(numbers, numbers + 5), (std::vector<int32_t>{b, a, c, -7, -7}));
  int32_t two[2] = {};
  EXPECT_EQ(QvxVarNumbers(two, 2), 3);
  EXPECT_EQ(std::vector<int32_t>(two, two + 2), (std::vector<int32_t>{b, a}));
  EXPECT_EQ(QvxVarNumbers(nullptr, 0), 3);
  // A null list is accepted only with room 0, as a pure count; the -1 keeps a bad request apart
  // from an empty database.
  EXPECT_EQ(QvxVarNumbers(nullptr, 1), -1);
  EXPECT_EQ(QvxVarNumbers(numbers, -1), -1);
  QvxReset();
  EXPECT_EQ(QvxVarNumbers(numbers, 5), 0);
  const int32_t again = DefineInt(u"Z", 0);
  EXPECT_EQ(QvxVarNumbers(numbers, 5), 1);
  EXPECT_EQ(numbers[0], again);
}

}  // namespace

namespace {

// The array shrinks after the given number of element operations: its
// definition says so and the elements past the new end are gone.
TEST_F(RuntimeDatabase, ArrayShrinksAfterItsElementOperations) {
  DefineArray(u"A", 9);
  DefineArray(u"B", 9);
  SetElements(u"A", 0, {10, 11, 12, 13, 14, 15});
  // Plans that after two element operations on A its highest index drops from 9 to 3.
  EXPECT_EQ(QvxShrinkArrayAfter(u"A", 2, 3), 1);

  VarRef ref;
  VarDef* def = nullptr;
  ASSERT_NE(DBGetVar(&ref, u"B[1]"), 0);
  EXPECT_EQ(QVWriteInt2(&ref, 7, -1, -1, -1, 0), 1) << "other arrays do not count";
  ASSERT_NE(DBGetVar(&ref, u"A[5]"), 0);
  ASSERT_NE(QVFindVar(&ref, &def, 0, 1), 0);
  EXPECT_EQ(QVReadInt(&ref), 15);
  // This read was the first counted operation. Resolving the name and finding the definition did
  // not count, or the array would have shrunk already.
  EXPECT_EQ((def->word >> 7) & 0x1FFFF, 9u);
  // The second operation still reaches element 5, and the shrink follows it.
  EXPECT_EQ(QVWriteInt2(&ref, 25, -1, -1, -1, 0), 1);
  // The change shows through the pointer fetched earlier, so a limit copied out of the word before
  // an operation can be out of date after it.
  EXPECT_EQ((def->word >> 7) & 0x1FFFF, 3u);
  EXPECT_EQ(QvxArrayHighest(u"A"), 3);
  EXPECT_EQ(Elements(u"A", 0, 4), (std::vector<int32_t>{10, 11, 12, 13}));

  // The shrink happened once, and reaching past the new end is a fault.
  ref.index = -3;
  EXPECT_EQ(QVReadInt(&ref), 13);
  EXPECT_EQ(QvxArrayHighest(u"A"), 3);
  // Element 4 existed before the shrink. Reading it now gives 0 and counts as a fault, which
  // TearDown would report unless the reset cleared it.
  ref.index = -4;
  EXPECT_EQ(QVReadInt(&ref), 0);
  EXPECT_EQ(QvxFaultCount(), 1);
  QvxReset();  // the expected fault is not the test's failure
}

TEST_F(RuntimeDatabase, ShrinkPlansNeedAnArrayAndARealShrink) {
  DefineArray(u"A", 9);
  DefineInt(u"N", 1);
  // Refused in turn: an integer, an unknown name, a count of 0 operations, a highest index below
  // 0, one above the present 9, and a null name. A new highest index equal to the present one is
  // accepted.
  EXPECT_EQ(QvxShrinkArrayAfter(u"N", 1, 0), 0);
  EXPECT_EQ(QvxShrinkArrayAfter(u"X", 1, 0), 0);
  EXPECT_EQ(QvxShrinkArrayAfter(u"A", 0, 0), 0);
  EXPECT_EQ(QvxShrinkArrayAfter(u"A", 1, -1), 0);
  EXPECT_EQ(QvxShrinkArrayAfter(u"A", 1, 10), 0);
  EXPECT_EQ(QvxShrinkArrayAfter(nullptr, 1, 0), 0);
  EXPECT_EQ(QvxShrinkArrayAfter(u"A", 1, 9), 1);
}

}  // namespace

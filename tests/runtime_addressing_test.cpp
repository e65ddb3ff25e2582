// How the element operations find their element, what scalars do, and the
// definitions QVFindVar hands out.
#include <climits>
#include <cstring>

#include "host_fixture.h"

namespace {

using RuntimeAddressing = HostTest;

VarRef Ref(const char16_t* name) {
  VarRef ref{};
  EXPECT_NE(QvxResolve(name, &ref), 0) << Printable(name);
  return ref;
}

// Replaces the index word that resolving filled in, so the name comes without brackets and the
// index is used raw: -3 is element 3.
VarRef At(const char16_t* name, int16_t index) {
  VarRef ref = Ref(name);
  ref.index = index;
  return ref;
}

TEST_F(RuntimeAddressing, IndexWordPicksTheElement) {
  DefineArray(u"A", 40000);
  SetElements(u"A", 0, {100, 101, 102});
  SetElements(u"A", 32768, {132768});
  SetElements(u"A", 40000, {140000});
  int32_t i = DefineInt(u"I", 2);
  DefineInt(u"J", 40000);

  struct Case {
    int16_t index;
    int32_t value;
  };
  const Case cases[] = {
      {0, 100},
      {-1, 101},
      {INT16_MIN, 132768},                                 // element 32768
      {static_cast<int16_t>(i), 102},                      // through I
      {static_cast<int16_t>(QvxVarNumber(u"J")), 140000},  // beyond what a literal reaches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    VarRef ref = At(u"A", c.index);
    EXPECT_EQ(QVReadInt(&ref), c.value);
  }
}

TEST_F(RuntimeAddressing, WriteStoresInTheAddressedElementOnly) {
  DefineArray(u"A", 9);
  DefineInt(u"I", 9);
  VarRef literal = At(u"A", -3);
  VarRef indexed = Ref(u"A[I]");
  // The value needs 25 bits, so a store that kept only three bytes would show.
  QVWriteInt2(&literal, 0x1FFFFFF, -1, -1, -1, 0);
  QVWriteInt2(&indexed, -1, -1, -1, -1, 0);
  EXPECT_EQ(Elements(u"A", 0, 10), (std::vector<int32_t>{0, 0, 0, 0x1FFFFFF, 0, 0, 0, 0, 0, -1}));
}

TEST_F(RuntimeAddressing, ElementsStartAtZeroAndReachTheHighestIndex) {
  DefineArray(u"Big", QVX_HIGHEST_MAX);
  EXPECT_EQ(QvxArrayHighest(u"Big"), QVX_HIGHEST_MAX);
  EXPECT_EQ(Elements(u"Big", QVX_HIGHEST_MAX - 1, 2), (std::vector<int32_t>{0, 0}));
  // The last element lies above 32768, so it takes an index variable to reach it.
  DefineInt(u"Last", QVX_HIGHEST_MAX);
  VarRef last = Ref(u"Big[Last]");
  QVWriteInt2(&last, 5, -1, -1, -1, 0);
  EXPECT_EQ(QVReadInt(&last), 5);
  EXPECT_EQ(Elements(u"Big", QVX_HIGHEST_MAX, 1), (std::vector<int32_t>{5}));
}

// The index variable's own reference, as a plug-in builds it: the number and
// nine zero bytes, taken as element 0 of the scalar.
TEST_F(RuntimeAddressing, FreshReferenceWithZeroHostBytesReadsAScalar) {
  DefineInt(u"I", -123);
  VarRef fresh{};
  fresh.number = static_cast<uint16_t>(QvxVarNumber(u"I"));
  EXPECT_EQ(QVReadInt(&fresh), -123);
}

TEST_F(RuntimeAddressing, ElementZeroOfAScalar) {
  DefineInt(u"N", 41);
  DefineText(u"T", u"abc");
  VarRef n = Ref(u"N");
  VarRef t = Ref(u"T");
  EXPECT_EQ(QVReadInt(&n), 41);
  EXPECT_EQ(QVReadInt(&t), 0);
  QVWriteInt2(&n, INT_MIN, -1, -1, -1, 0);
  QVWriteInt2(&t, -2075, -1, -1, -1, 0);
  EXPECT_EQ(IntOf(u"N"), INT_MIN);
  EXPECT_EQ(TextOf(u"T"), u"-2075");
}

TEST_F(RuntimeAddressing, DefinitionHoldsTheHighestIndexAmidHostBits) {
  DefineInt(u"N", 1);
  DefineText(u"T", u"");
  const struct {
    const char16_t* name;
    int32_t highest;
  } cases[] = {{u"N", 0}, {u"T", 0}, {u"A0", 0}, {u"A5", 5}, {u"AMax", QVX_HIGHEST_MAX}};
  DefineArray(u"A0", 0);
  DefineArray(u"A5", 5);
  DefineArray(u"AMax", QVX_HIGHEST_MAX);
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.name));
    VarRef ref = Ref(c.name);
    VarDef* def = nullptr;
    ASSERT_NE(QVFindVar(&ref, &def, 0, 1), 0);
    ASSERT_NE(def, nullptr);
    // The highest index sits in the 17 bits from bit 7. For A5 that is 5 << 7, or 0x280, and with
    // the host's bits set around it the word is 0xFF0002FF, so a reader needs both the shift and
    // the mask.
    EXPECT_EQ((def->word >> 7) & 0x1FFFF, static_cast<uint32_t>(c.highest));
    EXPECT_EQ(def->word & 0x7F, 0x7Fu) << "bits 0..6 are the host's and set";
    EXPECT_EQ(def->word >> 24, 0xFFu) << "bits 24..31 are the host's and set";
  }
}

TEST_F(RuntimeAddressing, ArrayWithoutDefinitionResolvesButHasNoDefinition) {
  DefineArray(u"U", 4, false);
  DefineInt(u"I", 1);
  for (const char16_t* name : {u"U", u"U[2]", u"U[I]"}) {
    SCOPED_TRACE(Printable(name));
    VarRef ref{};
    // The name resolves even without a definition, so success here says nothing about what
    // QVFindVar will return.
    ASSERT_NE(DBGetVar(&ref, name), 0);
    VarDef sentinel{};
    VarDef* def = &sentinel;
    EXPECT_EQ(QVFindVar(&ref, &def, 0, 1), 0);
    EXPECT_EQ(def, &sentinel) << "the pointer is stored only when found";
  }
  // Its elements are there all the same.
  VarRef element = At(u"U", -4);
  QVWriteInt2(&element, 9, -1, -1, -1, 0);
  EXPECT_EQ(QVReadInt(&element), 9);
}

// The index word of the reference does not matter for the definition.
TEST_F(RuntimeAddressing, DefinitionIsTheSameForEveryReferenceToTheArray) {
  DefineArray(u"A", 3);
  DefineInt(u"I", 1);
  VarDef* plain = nullptr;
  VarDef* indexed = nullptr;
  VarRef a = Ref(u"A");
  VarRef ai = Ref(u"A[I]");
  ASSERT_NE(QVFindVar(&a, &plain, 0, 1), 0);
  ASSERT_NE(QVFindVar(&ai, &indexed, 0, 1), 0);
  // Equal pointers show that both references lead to one shared VarDef, not to two equal copies.
  EXPECT_EQ(plain, indexed);
}

}  // namespace

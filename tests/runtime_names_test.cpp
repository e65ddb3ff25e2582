// Names as DBGetVar reads them: the syntax, the index word each form gives,
// the host bytes, and that any text is read safely.
#include <cstring>
#include <memory>
#include <set>

#include "host_fixture.h"

namespace {

class RuntimeNames : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    DefineArray(u"A", 40000);
    DefineInt(u"I", 7);
    DefineText(u"T", u"text");
    DefineArray(u"B", 3);
    DefineInt(u"x_9", 1);
    DefineInt(std::u16string(32, u'L'), 1);
  }

  // The reference DBGetVar fills, or nothing.
  std::optional<VarRef> Get(const std::u16string& name) {
    VarRef ref;
    std::memset(&ref, 0xEE, sizeof ref);
    VarRef before = ref;
    if (DBGetVar(&ref, name.c_str()) == 0) {
      EXPECT_EQ(std::memcmp(&ref, &before, sizeof ref), 0) << "a failed lookup wrote the ref";
      return std::nullopt;
    }
    return ref;
  }
};

struct Resolves {
  std::u16string name;
  std::u16string variable;
  int32_t index;  // the index word DBGetVar stores
};

TEST_F(RuntimeNames, EachFormGivesItsVariableAndIndexWord) {
  const int32_t i = QvxVarNumber(u"I");
  const Resolves cases[] = {
      {u"A", u"A", 0},
      {u"A[0]", u"A", 0},
      {u"A[12]", u"A", -12},
      {u"A[00012]", u"A", -12},
      {u"A[32767]", u"A", -32767},
      {u"A[32768]", u"A", -32768},
      {u"A[I]", u"A", i},
      {u"B[9]", u"B", -9},  // a literal index is not compared with the highest index
      {u"I", u"I", 0},
      {u"T", u"T", 0},
      {u"x_9", u"x_9", 0},
      {std::u16string(32, u'L'), std::u16string(32, u'L'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.name));
    auto ref = Get(c.name);
    ASSERT_TRUE(ref.has_value());
    EXPECT_EQ(ref->number, QvxVarNumber(c.variable.c_str()));
    EXPECT_EQ(ref->index, c.index);
  }
}

TEST_F(RuntimeNames, AnythingElseDenotesNoVariable) {
  const std::u16string cases[] = {
      u"",
      u"Z",
      u"a",
      u"A ",
      u" A",
      u"1A",
      u"A[",
      u"A[3",
      u"A[]",
      u"A[-1]",
      u"A[+1]",
      u"A[ 1]",
      u"A[1 ]",
      u"A[3]x",
      u"A[3][4]",
      u"A[3]]",
      u"A(3)",
      u"A[32769]",
      u"A[99999]",
      u"A[000012]",
      u"A[3.0]",
      u"A[0x10]",
      u"A[nope]",
      u"A[T]",
      u"A[B]",
      u"A[I[2]]",
      u"A[1I]",
      u"I[0]",
      u"T[3]",
      u"I[I]",
      u"A.B",
      u"\u00c4",
      u"A\u00e9",
      u"A\uff3b1]",
      std::u16string(33, u'L'),
      u"A[" + std::u16string(1000, u'9') + u"]",
      u"A[" + std::u16string(1000, u'0') + u"1]",
  };
  for (const auto& name : cases) {
    SCOPED_TRACE(Printable(name));
    EXPECT_FALSE(Get(name).has_value());
  }
}

// The parser reads no further than the first unit that cannot continue a
// valid name: texts without a NUL, in exactly sized heap blocks that a
// sanitizer watches. The log, which copies up to QVX_NAME_LOG - 1 units of
// the name, is off.
TEST_F(RuntimeNames, ScanStopsWithinAnUnterminatedText) {
  QvxLogEnable(0);
  const std::u16string cases[] = {
      std::u16string(33, u'L'),
      u"A[123456",
      u"A[I",
      u"A[12]",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(Printable(text));
    auto block = std::make_unique<char16_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), block.get());
    // One unit that cannot continue the name, instead of a NUL.
    block[text.size()] = u'!';
    VarRef ref{};
    EXPECT_EQ(DBGetVar(&ref, block.get()), 0);
  }
}

TEST_F(RuntimeNames, HostBytesAreNonzeroAndBelongToTheVariable) {
  std::set<std::vector<uint8_t>> seen;
  for (const char16_t* name : {u"A", u"I", u"T", u"B"}) {
    SCOPED_TRACE(Printable(name));
    auto ref = Get(name);
    ASSERT_TRUE(ref.has_value());
    std::vector<uint8_t> host(ref->host, ref->host + 6);
    for (uint8_t byte : host) EXPECT_NE(byte, 0);
    EXPECT_TRUE(seen.insert(host).second) << "two variables share host bytes";
  }
  // An index in the name changes the index word only.
  auto plain = Get(u"A");
  auto indexed = Get(u"A[I]");
  ASSERT_TRUE(plain && indexed);
  EXPECT_EQ(std::memcmp(plain->host, indexed->host, 6), 0);
}

TEST_F(RuntimeNames, ResolveGivesWhatDBGetVarFillsWithoutLogging) {
  for (const char16_t* name : {u"A", u"A[5]", u"A[I]", u"T"}) {
    SCOPED_TRACE(Printable(name));
    VarRef resolved{};
    ASSERT_NE(QvxResolve(name, &resolved), 0);
    auto got = Get(name);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(std::memcmp(&resolved, &*got, sizeof resolved), 0);
  }
  QvxLogClear();
  VarRef ref{};
  QvxResolve(u"A", &ref);
  EXPECT_EQ(QvxLogCount(), 0);
  EXPECT_EQ(QvxResolve(u"nope", &ref), 0);
  EXPECT_EQ(QvxResolve(u"A", nullptr), 0);
}

TEST_F(RuntimeNames, NamesAreCaseSensitiveAndRedefinitionKeepsTheNumber) {
  int32_t upper = QvxVarNumber(u"I");
  int32_t lower = DefineText(u"i", u"other");
  EXPECT_NE(lower, upper);
  EXPECT_EQ(DefineArray(u"I", 5), upper);
  EXPECT_EQ(QvxArrayHighest(u"I"), 5);
  auto ref = Get(u"A[I]");
  EXPECT_FALSE(ref.has_value()) << "I is no longer an integer variable";
}

}  // namespace

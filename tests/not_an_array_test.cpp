// A text or integer variable named where User5 and User6 take an array. The
// plug-in does not look at a variable's kind, so the host's operations decide
// what happens; these are the stand-in host's answers, as the README gives
// them: the definition of such a variable has highest index 0, QVReadInt
// gives an integer's value and 0 for a text, and QVWriteInt2 stores into a
// text the decimal text of the value.
#include <string>
#include <vector>

#include "host_fixture.h"
#include "user_functions.h"

namespace {

using NotAnArray = HostTest;

// One element is the whole run, whatever the count or the text's length.
TEST_F(NotAnArray, User6WritesElementZeroOfATextOrAnInteger) {
  struct Case {
    const char* what;
    const char16_t* source;
    const char16_t* target;
    int32_t written;
    std::u16string text_after;  // of S
    int32_t integer_after;      // of X
  };
  const Case cases[] = {
      {"a text into itself: 'x' is 120, stored as its decimal text", u"S", u"S", 120, u"120", 5},
      {"a text into an integer: '1' + 256 x '2'", u"T", u"X", 12849, u"x", 12849},
      {"an integer's decimal text into a text: '5'", u"X", u"S", 53, u"53", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefineText(u"S", u"x");
    DefineText(u"T", u"12345");
    DefineInt(u"X", 5);
    Call(User6, {Arg::Text(c.source), Arg::Text(c.target)});
    EXPECT_EQ(Result().type, TYPE_INTEGER);
    EXPECT_EQ(Result().integer, 1);
    ExpectOps({Op::GetVar(c.source), Op::GetVar(c.target), Op::FindVar(c.target),
               Op::ReadString(c.source), Op::WriteInt2(c.target, 0, c.written)});
    EXPECT_EQ(TextOf(u"S"), c.text_after);
    EXPECT_EQ(IntOf(u"X"), c.integer_after);
  }
}

TEST_F(NotAnArray, User5ReadsElementZeroOfATextOrAnInteger) {
  struct Case {
    const char* what;
    const char16_t* name;
    int32_t value;  // what QVReadInt gives
    std::u16string text;
  };
  const Case cases[] = {
      {"an integer: 12345 is 0x3039, '9' then '0'", u"X", 12345, u"90"},
      {"a text reads as 0, the empty text", u"S", 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefineInt(u"X", 12345);
    DefineText(u"S", u"Hi");
    Call(User5, {Arg::Text(c.name), Arg::Int(3)});
    EXPECT_EQ(Result().type, TYPE_STRING);
    EXPECT_EQ(ResultText(), c.text);
    ExpectOps({Op::GetVar(c.name), Op::FindVar(c.name), Op::ReadInt(c.name, 0).Returns(c.value)});
    EXPECT_EQ(IntOf(u"X"), 12345);
    EXPECT_EQ(TextOf(u"S"), u"Hi");
  }
}

}  // namespace

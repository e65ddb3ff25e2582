// User6 then User5, with the same array name and the count User6 returned,
// gives back any text of codes 1 to 255 that fits one call (a code 0 would end
// the text), from a literal start or through an index variable.
#include <random>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "user_functions.h"

namespace {

using RoundTrip = HostTest;

TEST_F(RoundTrip, TextsOfCodesUpTo255ComeBackUnchanged) {
  std::mt19937 random(20240917);  // fixed: every run checks the same texts
  std::vector<int32_t> lengths = {0,   1,   2,   3,    4,    5,    254, 255,
                                  511, 512, 513, 1021, 1022, 1023, 1024};
  for (int32_t i = 0; i < 24; ++i) lengths.push_back(static_cast<int32_t>(random() % 1025));

  DefineArray(u"A", 2000);
  DefineInt(u"I", 1391);
  const std::u16string names[] = {u"A[0]", u"A[977]", u"A[I]"};
  for (int32_t length : lengths) {
    for (const std::u16string& name : names) {
      std::u16string text;
      for (int32_t i = 0; i < length; ++i) text += static_cast<char16_t>(1 + random() % 255);
      SCOPED_TRACE(testing::Message() << "length " << length << " at " << Printable(name));
      DefineText(u"T", text);

      Call(User6, {Arg::Text(u"T"), Arg::Text(name)});
      const int32_t count = Result().integer;
      ASSERT_EQ(count, (length + 1) / 2);

      Call(User5, {Arg::Text(name), Arg::Int(count)});
      EXPECT_EQ(ResultText(), text);
      // An odd text comes back with the second NUL of its last element.
      EXPECT_EQ(ResultUnits(2 * count + 1), text + std::u16string(2 * count + 1 - length, u'\0'));
      ExpectUntouchedFrom(2 * count + 1);
    }
  }
}

}  // namespace

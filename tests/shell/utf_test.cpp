// The shell's own UTF-8 and UTF-16 conversions: where a script leaves UTF-8,
// and the console's UTF-16 both ways.
#include "utf.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t NONE = std::string_view::npos;

TEST(Utf, TheFirstBadByteIsFoundWithItsColumn) {
  struct Case {
    std::string bytes;
    size_t offset;
    size_t column;
  };
  const Case cases[] = {
      {"", NONE, 1},
      {"text T = \"Cr\xC3\xA8me\"", NONE, 17},
      {"\xFF", 0, 1},
      {"# Cr\xE8me", 4, 5},                // Latin-1
      {"\u0141\u00F3d\u017A \xE9", 8, 6},  // after four characters and a blank
      {"ab\xE2\x82", 2, 3},                // cut short at the end
      {"\xED\xA0\x80", 0, 1},              // a surrogate
      {"\xC0\xAF", 0, 1},                  // overlong
  };
  for (const Case& c : cases) {
    const BadByte bad = FindBadUtf8(c.bytes);
    EXPECT_EQ(bad.offset, c.offset) << c.bytes;
    if (c.offset != NONE) {
      EXPECT_EQ(bad.column, c.column) << c.bytes;
    }
  }
}

TEST(Utf, Utf16BecomesUtf8AndALoneSurrogateTheReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(u"Cr\u00E8me \u0141\u00F3d\u017A \u20AC"),
            "Cr\xC3\xA8me \xC5\x81\xC3\xB3"
            "d\xC5\xBA \xE2\x82\xAC");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, u'a'}),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'a'}),
            "\xEF\xBF\xBD"
            "a");
}

// Output reaches the console in pieces: a sequence cut at the end waits.
// A pair is one point; a surrogate without its other half stays one unit.
TEST(Utf, Utf16DecodesAPairAsOnePointAndALoneSurrogateAsItself) {
  struct Case {
    std::u16string units;
    char32_t point;
    size_t length;
  };
  const Case cases[] = {
      {u"a", U'a', 1},
      {u"\uFFFF", 0xFFFF, 1},
      {{0xD83D, 0xDE00}, 0x1F600, 2},
      {{0xDBFF, 0xDFFF, u'x'}, 0x10FFFF, 2},
      {{0xD800, 0xDC00}, 0x10000, 2},
      {{0xD83D}, 0xD83D, 1},
      {{0xD83D, u'a'}, 0xD83D, 1},
      {{0xD83D, 0xD83D}, 0xD83D, 1},
      {{0xDE00, 0xD83D}, 0xDE00, 1},
  };
  for (const Case& each : cases) {
    const DecodedPoint decoded = DecodeUtf16(each.units);
    EXPECT_EQ(decoded.point, each.point) << "at unit " << static_cast<unsigned>(each.units[0]);
    EXPECT_EQ(decoded.length, each.length) << "at unit " << static_cast<unsigned>(each.units[0]);
  }
  EXPECT_FALSE(IsSurrogate(0xD7FF));
  EXPECT_TRUE(IsSurrogate(0xD800));
  EXPECT_TRUE(IsSurrogate(0xDFFF));
  EXPECT_FALSE(IsSurrogate(0xE000));
}

TEST(Utf, Utf8BecomesUtf16AndASequenceCutShortAtTheEndWaits) {
  struct Case {
    std::string bytes;
    std::u16string units;
    size_t used;
  };
  const Case cases[] = {
      {"Cr\xC3\xA8me \xE2\x82\xAC", u"Cr\u00E8me \u20AC", 10},
      {"\xF0\x9F\x98\x80", u"\U0001F600", 4},
      {"ab\xE2\x82", u"ab", 2},
      {"\xF0", u"", 0},
      {"a\xFF"
       "b",
       u"a\uFFFDb", 3},
      {"\xE2\x82x", u"\uFFFD\uFFFDx", 3},  // cut short before another character
  };
  for (const Case& c : cases) {
    std::u16string units;
    EXPECT_EQ(Utf8ToUtf16(c.bytes, units), c.used) << c.bytes;
    EXPECT_EQ(units, c.units) << c.bytes;
  }
}

}  // namespace

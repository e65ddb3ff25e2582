// The UTF-8 and UTF-16 conversions: where a script leaves UTF-8, the
// console's and the wide calls' UTF-16 both ways.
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

// One sequence at the front, whatever follows it; a byte that starts no
// well-formed one gives length 0.
TEST(Utf, Utf8DecodesTheFirstWellFormedSequenceOnly) {
  struct Case {
    std::string bytes;
    char32_t point;
    size_t length;
  };
  const Case cases[] = {
      {"a\xFF", U'a', 1},
      {"\xC3\xA8\x80", 0xE8, 2},
      {"\xE2\x82\xAC\xE2", 0x20AC, 3},
      {"\xF4\x8F\xBF\xBF\xBF", 0x10FFFF, 4},
      {"", 0, 0},
      {"\x80", 0, 0},                  // a continuation byte
      {"\xE2\x82", 0, 0},              // cut short
      {"\xE2\x82x", 0, 0},             // cut short before another character
      {"\xE0\x80\xAF", 0, 0},          // overlong
      {"\xED\xBF\xBF", 0, 0},          // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},      // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0, 0},  // a five-byte form
  };
  for (const Case& c : cases) {
    const DecodedPoint decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
    if (c.length != 0) {
      EXPECT_EQ(decoded.point, c.point) << testing::PrintToString(c.bytes);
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

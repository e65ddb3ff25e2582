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
  // A view that ends between the halves of a pair: the low one beyond it is
  // not the view's.
  const std::u16string pair = u"\U0001F600";
  const std::u16string_view cut(pair.data(), 1);
  EXPECT_EQ(DecodeUtf16(cut).point, 0xD83Du);
  EXPECT_EQ(DecodeUtf16(cut).length, 1u);
  EXPECT_EQ(Utf16ToUtf8(cut), "\xEF\xBF\xBD");
  EXPECT_FALSE(IsSurrogate(0xD7FF));
  EXPECT_TRUE(IsSurrogate(0xD800));
  EXPECT_TRUE(IsSurrogate(0xDFFF));
  EXPECT_FALSE(IsSurrogate(0xE000));
}

// Each point at the edges of a length, the supplementary ones as pairs, and
// back: what AppendUtf8 and AppendUtf16 write decodes to the point again.
TEST(Utf, APointIsAppendedAsUtf8AndUtf16AndDecodesBack) {
  struct Case {
    char32_t point;
    std::string bytes;
    std::u16string units;
  };
  const Case cases[] = {
      {U'a', "a", u"a"},
      {0x7F, "\x7F", u"\x7F"},
      {0x80, "\xC2\x80", u"\x80"},
      {0x7FF, "\xDF\xBF", u"\u07FF"},
      {0x800, "\xE0\xA0\x80", u"\u0800"},
      {0xFFFF, "\xEF\xBF\xBF", u"\uFFFF"},
      {0x10000, "\xF0\x90\x80\x80", {0xD800, 0xDC00}},
      {0x1F600, "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {0x10FFFF, "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
  };
  for (const Case& c : cases) {
    std::string bytes;
    AppendUtf8(bytes, c.point);
    EXPECT_EQ(bytes, c.bytes) << "U+" << std::hex << static_cast<unsigned>(c.point);
    std::u16string units;
    AppendUtf16(units, c.point);
    EXPECT_EQ(units, c.units) << "U+" << std::hex << static_cast<unsigned>(c.point);
    EXPECT_EQ(DecodeUtf8(c.bytes).point, c.point)
        << "U+" << std::hex << static_cast<unsigned>(c.point);
    EXPECT_EQ(DecodeUtf16(c.units).point, c.point)
        << "U+" << std::hex << static_cast<unsigned>(c.point);
    EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes) << "U+" << std::hex << static_cast<unsigned>(c.point);
  }
}

// A read's bytes end anywhere: a bad sequence there is whole and given as
// one U+FFFD a byte, while the start of a good one waits for the next read.
// A whole name has no next read: what waits is bad bytes too.
TEST(Utf, Utf8BecomesUtf16AndASequenceCutShortAtTheEndWaitsInAStreamOnly) {
  struct Case {
    std::string bytes;
    std::u16string units;  // of the stream
    size_t used;
    std::u16string whole;  // of the same bytes as a whole name
  };
  const std::u16string bad = u"\uFFFD";
  const Case cases[] = {
      {"Cr\xC3\xA8me \xE2\x82\xAC", u"Cr\u00E8me \u20AC", 10, u"Cr\u00E8me \u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600", 4, u"\U0001F600"},
      {"a\xFF"
       "b",
       u"a\uFFFDb", 3, u"a\uFFFDb"},
      {"\xE2\x82x", u"\uFFFD\uFFFDx", 3, u"\uFFFD\uFFFDx"},  // cut short before a character
      // Bad sequences that end the read, whole.
      {"\x80", bad, 1, bad},                                                  // a continuation byte
      {"\xFF", bad, 1, bad},                                                  // no lead byte
      {"\xC0\xAF", bad + bad, 2, bad + bad},                                  // overlong, 2 bytes
      {"\xE0\x80\xAF", bad + bad + bad, 3, bad + bad + bad},                  // overlong, 3 bytes
      {"\xED\xA0\x80", bad + bad + bad, 3, bad + bad + bad},                  // a surrogate
      {"\xF4\x90\x80\x80", bad + bad + bad + bad, 4, bad + bad + bad + bad},  // above U+10FFFF
      {"\xE2\xC3", bad, 1, bad + bad},  // a lead byte where a continuation was due
      {"\xE2\xC3\xA8", u"\uFFFD\u00E8", 3, u"\uFFFD\u00E8"},
      // Good sequences cut short by the end of the read.
      {"\xC3", u"", 0, bad},
      {"ab\xE2\x82", u"ab", 2, u"ab" + bad + bad},
      {"\xF0\x9F\x98", u"", 0, bad + bad + bad},
      {"\xC0\xAF\xF0", bad + bad, 2, bad + bad + bad},
  };
  for (const Case& c : cases) {
    std::u16string units;
    EXPECT_EQ(Utf8ToUtf16(c.bytes, units), c.used) << testing::PrintToString(c.bytes);
    EXPECT_EQ(units, c.units) << testing::PrintToString(c.bytes);
    EXPECT_EQ(WholeUtf8ToUtf16(c.bytes), c.whole) << testing::PrintToString(c.bytes);
  }
}

}  // namespace

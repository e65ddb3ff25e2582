// QVReadString as a sound host gives text, and as a misbehaving one might.
#include "host_fixture.h"

namespace {

// Gives back the whole buffer rather than the text read, so each expected value also pins what
// lies behind the NUL and beyond the size passed.
class RuntimeReadString : public HostTest {
 protected:
  // The whole buffer after QVReadString of name into size units of a buffer
  // of 8 units that held '='.
  std::u16string Read(const char16_t* name, int32_t size) {
    // Size must not exceed these 8 units, since the host is free to write up to the size it is
    // told.
    std::u16string buffer(8, u'=');
    VarRef ref{};
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot be used in a
    // function that returns a string.
    EXPECT_NE(DBGetVar(&ref, name), 0);
    QVReadString(&ref, buffer.data(), size);
    return buffer;
  }
};

TEST_F(RuntimeReadString, CopiesTheTextNulTerminatedWithinTheSize) {
  DefineText(u"T", u"abcde");
  DefineText(u"E", u"");
  DefineInt(u"N", -42);
  DefineInt(u"Min", INT32_MIN);
  DefineArray(u"A", 3);
  SetElements(u"A", 2, {907});
  using namespace std::string_literals;
  // The expected buffers carry the s suffix because they contain NULs, at which a plain literal
  // would end. T with size 5 gives four letters, the NUL and three untouched marks: the size
  // counts the NUL.
  const struct {
    const char16_t* name;
    int32_t size;
    std::u16string buffer;
  } cases[] = {
      {u"T", 8, u"abcde\0=="s},    {u"T", 6, u"abcde\0=="s}, {u"T", 5, u"abcd\0==="s},
      {u"T", 1, u"\0======="s},    {u"E", 8, u"\0======="s}, {u"N", 8, u"-42\0===="s},
      {u"A[2]", 8, u"907\0===="s}, {u"A", 8, u"0\0======"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.name) + " size " + std::to_string(c.size));
    EXPECT_EQ(Read(c.name, c.size), c.buffer);
  }
  // The longest integer text, "-2147483648", has 11 units; with its NUL it fills these 12 exactly.
  std::u16string wide(12, u'=');
  VarRef ref{};
  QvxResolve(u"Min", &ref);
  QVReadString(&ref, wide.data(), 12);
  EXPECT_EQ(wide, std::u16string(u"-2147483648") + u'\0');
}

TEST_F(RuntimeReadString, UntouchedModeLeavesTheBuffer) {
  DefineText(u"T", u"abc");
  // The lookup still succeeds in this mode; only the read stores nothing, not even a NUL.
  QvxSetReadStringMode(QVX_READSTRING_UNTOUCHED);
  EXPECT_EQ(Read(u"T", 8), u"========");
}

TEST_F(RuntimeReadString, FillModeFillsEveryUnitWithoutNul) {
  DefineText(u"T", u"abc");
  DefineText(u"Long", u"abcdefghij");
  QvxSetReadStringMode(QVX_READSTRING_FILL_NO_NUL);
  // The size is 6, so three units of fill follow the text and the last two marks stay: even this
  // mode keeps within the size.
  EXPECT_EQ(Read(u"T", 6), u"abc###==");
  EXPECT_EQ(Read(u"T", 8), u"abc#####");
  // The text is longer than the size and takes all 8 units, leaving no room for a NUL and no fill.
  EXPECT_EQ(Read(u"Long", 8), u"abcdefgh");
}

TEST_F(RuntimeReadString, FilledModeLeavesJunkBehindTheNul) {
  DefineText(u"T", u"abc");
  DefineText(u"Long", u"abcdefghij");
  QvxSetReadStringMode(QVX_READSTRING_FILLED);
  using namespace std::string_literals;
  // Unlike the mode without NUL, the text ends properly and the fill starts after it: three
  // letters, the NUL and two units of fill make 6.
  EXPECT_EQ(Read(u"T", 6), u"abc\0##=="s);
  EXPECT_EQ(Read(u"T", 8), u"abc\0####"s);
  EXPECT_EQ(Read(u"Long", 8), u"abcdefg\0"s);
}

// A mode the runtime does not know is an error, not normal reading.
TEST_F(RuntimeReadString, AnUnknownModeIsRefusedAndTheModeInForceKept) {
  DefineText(u"T", u"abc");
  // A mode other than normal is set first, so that a refused call that fell back to normal would
  // be noticed.
  EXPECT_NE(QvxSetReadStringMode(QVX_READSTRING_FILLED), 0);
  // The known modes are 0 to 3, so -1 and 4 are the nearest values outside them.
  for (const int32_t mode : {-1, 4, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(QvxSetReadStringMode(mode), 0) << "mode " << mode;
  }
  EXPECT_EQ(QvxGetReadStringMode(), QVX_READSTRING_FILLED);
  using namespace std::string_literals;
  EXPECT_EQ(Read(u"T", 6), u"abc\0##=="s);
}

TEST_F(RuntimeReadString, ResetRestoresNormalReading) {
  DefineText(u"T", u"abc");
  QvxSetReadStringMode(QVX_READSTRING_FILL_NO_NUL);
  EXPECT_EQ(QvxGetReadStringMode(), QVX_READSTRING_FILL_NO_NUL);
  QvxReset();
  EXPECT_EQ(QvxGetReadStringMode(), QVX_READSTRING_NORMAL);
  // The reset drops the variables too, so T has to be defined again before it can be read.
  DefineText(u"T", u"abc");
  using namespace std::string_literals;
  EXPECT_EQ(Read(u"T", 8), u"abc\0===="s);
}

}  // namespace

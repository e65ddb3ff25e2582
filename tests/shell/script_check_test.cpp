// What --check compares and which files the arguments name: the pattern
// match of the Win32 wildcards, the first differing line, and the expected
// file beside a script.
#include <gtest/gtest.h>

#include "script_check.h"
#include "script_list.h"

namespace {

TEST(ScriptList, WildcardsMatchWholeCharacters) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.zel", "01-round-trip.zel", true},
      {"*.zel", "01-round-trip.zel~", false},
      {"*.zel", "notes.out", false},
      {"*.zel", ".zel", true},
      {"*.ZEL", "a.zel", false},
      {"0?-*.zel", "07-notes.zel", true},
      {"?\xC3\xB3"
       "d?.zel",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA.zel",
       true},  // one ? per character
      {"??.zel", "\xC5\x81.zel", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameMatches(c.pattern, c.name, false), c.matches) << c.pattern << " " << c.name;
  }
  EXPECT_TRUE(NameMatches("*.ZEL", "a.zel", true));  // as Windows names are
}

TEST(ScriptCheck, LineEndsAndAByteOrderMarkDoNotCount) {
  EXPECT_EQ(FirstDifference("\xEF\xBB\xBF== a\r\nb\r\n", "== a\nb\n").line, 0u);
  EXPECT_EQ(FirstDifference("a\nb", "a\nb\n").line, 0u);
  const LineDifference changed = FirstDifference("a\nb\nc\n", "a\nB\nc\n");
  EXPECT_EQ(changed.line, 2u);
  EXPECT_EQ(changed.expected, "b");
  EXPECT_EQ(changed.actual, "B");
  const LineDifference shorter = FirstDifference("a\nb\n", "a\n");
  EXPECT_EQ(shorter.line, 2u);
  EXPECT_TRUE(shorter.actual_ended);
  EXPECT_FALSE(shorter.expected_ended);
  EXPECT_TRUE(FirstDifference("a\n", "a\n\n").expected_ended);
}

TEST(ScriptCheck, TheExpectedFileLiesBesideTheScript) {
  EXPECT_EQ(ExpectedFile("examples/01-round-trip.zel"), "examples/01-round-trip.out");
  EXPECT_EQ(ExpectedFile("notes"), "notes.out");
  EXPECT_EQ(ExpectedFile("a.zel.txt"), "a.zel.txt.out");
}

}  // namespace

// What --check compares and which files the arguments name: the pattern
// match of the Win32 wildcards, the diff of two outputs, the expected file
// beside a script, and the folder a read is taken from.
#include <gtest/gtest.h>

#include "files.h"
#include "line_diff.h"
#include "paths.h"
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

// Win32 names ignore the case of every letter, one UTF-16 unit at a time and
// with no locale; natively ignore_case stays with ASCII letters.
TEST(ScriptList, Win32WildcardsIgnoreCaseBeyondAscii) {
  struct Case {
    const char* pattern;
    const char* name;
    bool on_win32;
  };
  const Case cases[] = {
      {"\xC5\x82*.ZEL",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA.zel",
       true},  // ł* finds Łódź
      {"\xC5\x82?D\xC5\xBA.zel",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA.zel",
       true},  // ? still one character
      {"K\xC3\x84SE*", "K\xC3\xA4se.zel", true},
      {"\xD0\x9F\xD0\xA0\xD0\x98*", "\xD0\xBF\xD1\x80\xD0\xB8.zel", true},
      {"??.ZEL", "\xC5\x81.zel", false},
      {"STRASSE.zel",
       "stra\xC3\x9F"
       "e.zel",
       false},  // no full case mapping: ß is one unit, SS two
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameMatches(c.pattern, c.name, true), WINDOWS_NAMES && c.on_win32)
        << c.pattern << " " << c.name;
  }
}

std::string Diff(const std::string& expected, const std::string& actual) {
  return UnifiedDiff(expected, actual, "a.out", "a.out.new");
}

TEST(ScriptCheck, LineEndsAndAByteOrderMarkDoNotCount) {
  EXPECT_EQ(Diff("\xEF\xBB\xBF== a\r\nb\r\n", "== a\nb\n"), "");
  EXPECT_EQ(Diff("a\nb", "a\nb\n"), "");
}

// Each side named; a changed line, a line missing and a blank line added
// each show as diff -u shows them.
TEST(ScriptCheck, TheDiffShowsEachSide) {
  const std::string header = "--- a.out\n+++ a.out.new\n";
  EXPECT_EQ(Diff("a\nb\nc\n", "a\nB\nc\n"), header + "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n");
  EXPECT_EQ(Diff("a\nb\n", "a\n"), header + "@@ -1,2 +1,1 @@\n a\n-b\n");
  EXPECT_EQ(Diff("a\n", "a\n\n"), header + "@@ -1,1 +1,2 @@\n a\n+\n");
  EXPECT_EQ(Diff("", "x\n"), header + "@@ -0,0 +1,1 @@\n+x\n");
}

std::string Numbered(int from, int to, int changed) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += (i == changed ? "X" : "") + std::to_string(i) + "\n";
  return lines;
}

// Three lines of context: changes closer than twice that share a piece,
// others get their own; the rest of a long diff is counted, not shown.
TEST(ScriptCheck, TheDiffKeepsItsContextAndItsLength) {
  const std::string expected = Numbered(1, 30, 0);
  const std::string two = Diff(expected, Numbered(1, 9, 2) + Numbered(10, 30, 20));
  EXPECT_NE(two.find("@@ -1,5 +1,5 @@\n 1\n-2\n+X2\n 3\n 4\n 5\n@@ -17,7 +17,7 @@\n"),
            std::string::npos)
      << two;
  const std::string near = Diff(expected, Numbered(1, 5, 2) + Numbered(6, 30, 8));
  EXPECT_NE(near.find("\n@@ -1,11 +1,11 @@\n"), std::string::npos) << near;
  EXPECT_EQ(near.find("\n@@", near.find("\n@@") + 1), std::string::npos) << near;
  std::string all;
  for (int i = 0; i < 100; ++i) all += "new\n";
  const std::string capped = Diff(expected, all);
  EXPECT_NE(capped.find("\n... 91 more lines of the diff\n"), std::string::npos) << capped;
}

TEST(ScriptCheck, TheExpectedFileLiesBesideTheScript) {
  EXPECT_EQ(ExpectedFile("examples/01-round-trip.zel"), "examples/01-round-trip.out");
  EXPECT_EQ(ExpectedFile("notes"), "notes.out");
  EXPECT_EQ(ExpectedFile("a.zel.txt"), "a.zel.txt.out");
}

// read takes a relative name from the folder of the file that reads it.
TEST(ScriptCheck, ANameIsTakenFromTheFolderOfTheScript) {
  EXPECT_EQ(FolderOf("examples/08-conventions.zel"), "examples/");
  EXPECT_EQ(FolderOf("08-conventions.zel"), "");
  EXPECT_EQ(FileName("examples/08-conventions.zel"), "08-conventions.zel");
  EXPECT_EQ(PathFrom("examples/", "common setup.zel"), "examples/common setup.zel");
  EXPECT_EQ(PathFrom("", "a.zel"), "a.zel");
  EXPECT_EQ(PathFrom("examples/", "/tmp/a.zel"), "/tmp/a.zel");
  EXPECT_EQ(PathFrom("examples/", "C:\\a.zel"), WINDOWS_NAMES ? "C:\\a.zel" : "examples/C:\\a.zel");
}

}  // namespace

// What --check compares and which files the arguments name: the pattern
// match of the Win32 wildcards, the diff of two outputs, the expected file
// beside a script, the mark of a script meant to fail, the folder a read is
// taken from, and the crash line as it is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "crash_line.h"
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

size_t Hunks(const std::string& diff) {
  size_t hunks = 0;
  for (size_t at = diff.find("\n@@ "); at != std::string::npos; at = diff.find("\n@@ ", at + 1))
    ++hunks;
  return hunks;
}

// Three lines of context, as diff -u: changes whose context touches share a
// hunk (7 lines apart), others get their own (8 apart).
TEST(ScriptCheck, ChangesWhoseContextTouchesShareAHunk) {
  const std::string expected = Numbered(1, 30, 0);
  const std::string apart = Diff(expected, Numbered(1, 9, 2) + Numbered(10, 30, 20));
  EXPECT_NE(apart.find("@@ -1,5 +1,5 @@\n 1\n-2\n+X2\n 3\n 4\n 5\n@@ -17,7 +17,7 @@\n"),
            std::string::npos)
      << apart;
  const struct {
    int second;
    const char* hunks;
  } cases[] = {{8, "@@ -1,11 +1,11 @@"}, {9, "@@ -1,12 +1,12 @@"}, {10, "@@ -1,5 +1,5 @@"}};
  for (const auto& c : cases) {
    const std::string diff = Diff(expected, Numbered(1, 5, 2) + Numbered(6, 30, c.second));
    EXPECT_NE(diff.find(std::string("\n") + c.hunks + "\n"), std::string::npos) << diff;
    EXPECT_EQ(Hunks(diff), c.second == 10 ? 2U : 1U) << diff;
  }
}

// A line added or taken out before a later hunk moves that hunk's start on
// the new side only.
TEST(ScriptCheck, ALaterHunkStartsWhereEachSideHasIt) {
  const std::string expected = Numbered(1, 30, 0);
  const struct {
    std::string actual;
    const char* later;
  } cases[] = {
      {Numbered(1, 1, 0) + "added\n" + Numbered(2, 30, 15), "\n@@ -12,7 +13,7 @@\n 12\n"},
      {Numbered(1, 1, 0) + Numbered(3, 30, 15), "\n@@ -12,7 +11,7 @@\n 12\n"},
  };
  for (const auto& c : cases) {
    const std::string diff = Diff(expected, c.actual);
    EXPECT_EQ(Hunks(diff), 2U) << diff;
    EXPECT_NE(diff.find(c.later), std::string::npos) << diff;
  }
}

std::string Repeated(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line + "\n";
  return lines;
}

// At most 40 lines of the diff under its header, then a line that counts
// the rest, and none when nothing is left out.
TEST(ScriptCheck, TheDiffShowsFortyLinesAndCountsTheRest) {
  const std::string header = "--- a.out\n+++ a.out.new\n";
  // A hunk's header and the lines it adds: 40 lines of the diff, 41, 42.
  EXPECT_EQ(Diff("", Repeated("new", 39)), header + "@@ -0,0 +1,39 @@\n" + Repeated("+new", 39));
  EXPECT_EQ(Diff("", Repeated("new", 40)),
            header + "@@ -0,0 +1,40 @@\n" + Repeated("+new", 39) + "... 1 more line of the diff\n");
  EXPECT_EQ(Diff("", Repeated("new", 41)), header + "@@ -0,0 +1,41 @@\n" + Repeated("+new", 39) +
                                               "... 2 more lines of the diff\n");
  std::string removed;
  for (int i = 1; i <= 30; ++i) removed += "-" + std::to_string(i) + "\n";
  EXPECT_EQ(Diff(Numbered(1, 30, 0), Repeated("new", 100)), header + "@@ -1,30 +1,100 @@\n" +
                                                                removed + Repeated("+new", 9) +
                                                                "... 91 more lines of the diff\n");
}

// Lines "a0", "a1"... against as many others ("b0"...) or, shared, the same
// in the reverse order: one hunk over them all, cut at the cap.
void ExpectCappedDiff(int lines, bool shared) {
  std::string before;
  std::string after;
  for (int i = 0; i < lines; ++i) {
    before += "a" + std::to_string(i) + "\n";
    after += (shared ? "a" + std::to_string(lines - 1 - i) : "b" + std::to_string(i)) + "\n";
  }
  const std::string diff = Diff(before, after);
  const std::string size = std::to_string(lines);
  EXPECT_EQ(diff.substr(0, diff.find('\n', 30) + 1),
            "--- a.out\n+++ a.out.new\n@@ -1," + size + " +1," + size + " @@\n")
      << lines;
  EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 2 + 40 + 1) << lines;
  // Lines in another order share at most one.
  const std::string more = std::to_string(2 * lines + 1 - 40 - (shared ? 1 : 0));
  EXPECT_NE(diff.find("\n... " + more + " more lines of the diff\n"), std::string::npos)
      << diff.substr(diff.rfind("\n..")) << lines;
}

// A long output gives the hunks diff -u gives, and two that share no line,
// or share lines in another order, a capped diff: the comparison takes what
// the difference takes, on the 32-bit build too.
TEST(ScriptCheck, LongOutputsGiveTheirHunks) {
  std::string expected;
  std::string actual;
  for (int i = 1; i <= 30000; ++i) {
    expected += "line " + std::to_string(i) + "\n";
    actual +=
        (i == 20 || i == 15000 || i == 29980 ? "changed " : "line ") + std::to_string(i) + "\n";
  }
  const std::string three = Diff(expected, actual);
  EXPECT_EQ(Hunks(three), 3U) << three;
  EXPECT_NE(three.find("\n@@ -14997,7 +14997,7 @@\n line 14997\n line 14998\n line 14999\n"
                       "-line 15000\n+changed 15000\n line 15001\n"),
            std::string::npos)
      << three;
  ExpectCappedDiff(65536, false);
  ExpectCappedDiff(200000, false);
  ExpectCappedDiff(65536, true);
}

TEST(ScriptCheck, TheExpectedFileLiesBesideTheScript) {
  EXPECT_EQ(ExpectedFile("examples/01-round-trip.zel"), "examples/01-round-trip.out");
  EXPECT_EQ(ExpectedFile("notes"), "notes.out");
  EXPECT_EQ(ExpectedFile("a.zel.txt"), "a.zel.txt.out");
}

// The whole first line is the mark, but for blanks after it.
TEST(ScriptCheck, TheMarkIsTheWholeFirstLine) {
  const std::pair<const char*, bool> cases[] = {
      {"# zelhost: fails", true},      {"# zelhost: fails \t ", true},
      {"# zelhost: fails not", false}, {" # zelhost: fails", false},
      {"# zelhost: fails\r", false},   {"# zelhost: fail", false},
      {"# ZELHOST: FAILS", false},     {"", false},
  };
  for (const auto& [line, marked] : cases) EXPECT_EQ(IsFailureMark(line), marked) << line;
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

// A recorded crash passes again whatever address and code it struck with,
// on either build; where it struck, in which function and what happened
// still count, and no other line is touched.
TEST(ScriptCheck, CrashLinesAreComparedWithoutAddressAndCode) {
  struct Case {
    const char* line;
    const char* compared;
  };
  const Case cases[] = {
      {"b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x10 (SIGSEGV)",
       "b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x? (?)"},
      {"b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x10 "
       "(exception 0xC0000005)\r",
       "b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x? (?)\r"},
      {"(x.zel): the plug-in crashed in User5: arithmetic fault at address 0x7F3A2C (SIGFPE)",
       "(x.zel): the plug-in crashed in User5: arithmetic fault at address 0x? (?)"},
      {"  T = \"at address 0x10 (SIGSEGV)\" (25 units)",
       "  T = \"at address 0x10 (SIGSEGV)\" (25 units)"},
      {"b.zel:4: the plug-in crashed in User6: cut short",
       "b.zel:4: the plug-in crashed in User6: cut short"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskedCrashLines(std::string("before\n") + c.line + "\nafter (1)\n"),
              std::string("before\n") + c.compared + "\nafter (1)\n");
  }
}

}  // namespace

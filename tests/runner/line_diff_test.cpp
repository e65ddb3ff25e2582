// The diff --check shows of two outputs: as diff -u shows it, line ends and
// a byte order mark aside, capped at forty lines however long the outputs.
#include "line_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

std::string Diff(const std::string& expected, const std::string& actual) {
  return UnifiedDiff(expected, actual, "a.out", "a.out.new");
}

TEST(LineDiff, LineEndsAndAByteOrderMarkDoNotCount) {
  EXPECT_EQ(Diff("\xEF\xBB\xBF== a\r\nb\r\n", "== a\nb\n"), "");
  EXPECT_EQ(Diff("a\nb", "a\nb\n"), "");
}

// Each side named; a changed line, a line missing and a blank line added
// each show as diff -u shows them.
TEST(LineDiff, TheDiffShowsEachSide) {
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
TEST(LineDiff, ChangesWhoseContextTouchesShareAHunk) {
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
TEST(LineDiff, ALaterHunkStartsWhereEachSideHasIt) {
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
TEST(LineDiff, TheDiffShowsFortyLinesAndCountsTheRest) {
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
TEST(LineDiff, LongOutputsGiveTheirHunks) {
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

}  // namespace

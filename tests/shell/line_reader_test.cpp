// How a script's bytes become its lines: LF or CR LF ends, a byte order mark
// at the start skipped, a line over the limit dropped whole.
#include "line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  LineReader reader(file);
  std::vector<std::string> lines;
  std::string line;
  bool too_long = true;
  while (reader.Next(line, too_long)) {
    EXPECT_FALSE(too_long);
    lines.push_back(line);
  }
  std::fclose(file);
  return lines;
}

TEST(LineReader, LinesEndInLfOrCrLfAndTheLastNeedNoEnd) {
  EXPECT_EQ(ReadLines(std::string("a\r\nb\n\n\0c\r\r\nlast", 15)),
            (std::vector<std::string>{"a", "b", "", std::string("\0c\r", 3), "last"}));
}

// A byte order mark is skipped at the start of the input only.
TEST(LineReader, AByteOrderMarkAtTheStartIsNoPartOfTheLine) {
  const std::string mark = "\xEF\xBB\xBF";
  EXPECT_EQ(ReadLines(mark + "int N\n" + mark + "x\n"),
            (std::vector<std::string>{"int N", mark + "x"}));
  EXPECT_EQ(ReadLines(mark), (std::vector<std::string>{""}));
  EXPECT_EQ(ReadLines(mark + "\r\nshow N"), (std::vector<std::string>{"", "show N"}));
  EXPECT_EQ(ReadLines("\xEF\xBBx\n"), (std::vector<std::string>{"\xEF\xBBx"}));
}

TEST(LineReader, ALineOverTheLimitIsDroppedWhole) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string longest(SCRIPT_LINE_MAX, 'x');
  std::fputs((longest + "\n" + longest + "y\nnext\n").c_str(), file);
  std::rewind(file);
  LineReader reader(file);
  std::string line;
  bool too_long = false;
  ASSERT_TRUE(reader.Next(line, too_long));
  EXPECT_FALSE(too_long);
  EXPECT_EQ(line.size(), SCRIPT_LINE_MAX);
  ASSERT_TRUE(reader.Next(line, too_long));
  EXPECT_TRUE(too_long);
  EXPECT_EQ(line, "");
  ASSERT_TRUE(reader.Next(line, too_long));
  EXPECT_EQ(line, "next");
  EXPECT_FALSE(reader.Next(line, too_long));
  std::fclose(file);
}

}  // namespace

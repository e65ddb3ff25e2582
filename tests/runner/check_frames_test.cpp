// The frames of --check's pipes as the parent and a worker read them: whole
// ones, ones cut short, lengths too large to make room for, and garbage.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check_frames.h"

namespace {

// The bytes given, a few at a time so that frames arrive in pieces, then
// (endless) 'x' for ever; counts what it gave.
struct Pipe {
  std::string bytes;
  bool endless = false;
  size_t piece = 3;
  size_t given = 0;

  size_t Read(char* buffer, size_t size) {
    size_t count = 0;
    while (count < size && count < piece && (given < bytes.size() || endless)) {
      buffer[count++] = given < bytes.size() ? bytes[given] : 'x';
      ++given;
    }
    return count;
  }
};

std::vector<std::pair<char, std::string>> ReadAll(Pipe& pipe) {
  FrameReader reader([&pipe](char* buffer, size_t size) { return pipe.Read(buffer, size); });
  std::vector<std::pair<char, std::string>> frames;
  char kind = 0;
  std::string payload;
  while (reader.Next(kind, payload)) frames.emplace_back(kind, payload);
  return frames;
}

TEST(FrameReader, TakesWholeFramesAndNothingElse) {
  using Frames = std::vector<std::pair<char, std::string>>;
  struct Case {
    const char* what;
    std::string bytes;
    Frames frames;
  };
  const std::string too_large = "O " + std::to_string(frame::LENGTH_MAX + 1) + "\n";
  const Case cases[] = {
      {"whole", "O 5\nhe\nlo", {{'O', "he\nlo"}}},
      {"one after another", "O 2\nabM 0\nD 1\n1", {{'O', "ab"}, {'M', ""}, {'D', "1"}}},
      {"bytes of any value", std::string("E 3\n\0\xFF\n", 7), {{'E', std::string("\0\xFF\n", 3)}}},
      {"cut short in its payload", "O 2\nabO 5\nhel", {{'O', "ab"}}},
      {"cut short in its header", "O 2\nabO 5", {{'O', "ab"}}},
      {"a length too large", too_large + "x", {}},
      {"a length whose digits wrap", "O 18446744073709551617\nx", {}},
      {"no blank after the kind", "O5\nhello", {}},
      {"a sign", "O -1\nx", {}},
      {"a letter among the digits", "O 1a\nx", {}},
      {"no length", "O \n", {}},
      {"a line of text", "hello, world\n", {}},
      {"no line end", std::string(100, 'O'), {}},
  };
  for (const Case& c : cases) {
    Pipe pipe{c.bytes};
    EXPECT_EQ(ReadAll(pipe), c.frames) << c.what;
  }
}

// The length is refused from the header, before its payload is waited for.
TEST(FrameReader, RefusesALengthTooLargeBeforeReadingIt) {
  Pipe pipe{"O " + std::to_string(frame::LENGTH_MAX + 1) + "\n", true};
  EXPECT_TRUE(ReadAll(pipe).empty());
  EXPECT_LT(pipe.given, 100u);
}

TEST(FrameReader, ReadsBackAPayloadOverTheLimitAsSeveralFrames) {
  std::string payload(frame::LENGTH_MAX + 2, 'a');
  payload.back() = 'z';
  Pipe pipe{Frame('O', payload) + Frame('D', "0"), false, 65536};
  const auto frames = ReadAll(pipe);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].second.size(), frame::LENGTH_MAX);
  EXPECT_EQ(frames[0].second + frames[1].second, payload);
  EXPECT_EQ(frames[1].first, 'O');
  EXPECT_EQ(frames[2], std::make_pair('D', std::string("0")));
}

}  // namespace

// Reads a script line by line from a file or standard input, holding at most
// kLineMax bytes of a line, so that no input can exhaust memory.
#pragma once

#include <cstdio>
#include <string>

constexpr size_t kLineMax = 1 << 20;

class LineReader {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}

  // The next line without its LF or CR LF; false at the end of input. A
  // longer line is dropped whole and gives too_long.
  bool Next(std::string& line, bool& too_long);

 private:
  std::FILE* file_;
};

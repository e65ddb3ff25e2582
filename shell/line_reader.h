// Reads a script line by line from a file or standard input, holding at most
// kLineMax bytes of a line, so that no input can exhaust memory. A UTF-8
// byte order mark at the start (as some editors save) is not part of the
// first line.
#pragma once

#include <cstdio>
#include <string>

constexpr size_t kLineMax = 1 << 20;

// Where a script's lines come from: a file, or a terminal with line editing.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its LF or CR LF; false at the end of input. A
  // longer line is dropped whole and gives too_long.
  virtual bool Next(std::string& line, bool& too_long) = 0;
};

class LineReader : public LineSource {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}

  bool Next(std::string& line, bool& too_long) override;

 private:
  std::FILE* file_;
  bool first_ = true;
};

// Reads a script's lines, each bounded by SCRIPT_LINE_MAX, without its byte
// order mark.
#include "line_reader.h"

#include "byte_order_mark.h"

namespace {

// Each file has one reader: no lock for each byte, which glibc's getc takes
// once the process has a second thread (a --check worker's time limit has).
int NextByte(std::FILE* file) {
#if defined(_WIN32)
  return std::getc(file);
#else
  return getc_unlocked(file);
#endif
}

}  // namespace

bool LineReader::Next(std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  int c = NextByte(file_);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = NextByte(file_)) {
    if (line.size() < SCRIPT_LINE_MAX) {
      line += static_cast<char>(c);
    } else {
      too_long = true;
    }
  }
  if (too_long) line.clear();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (first_) line.erase(0, line.size() - WithoutByteOrderMark(line).size());
  first_ = false;
  return true;
}

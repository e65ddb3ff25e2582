#include "line_reader.h"

#include <string_view>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool LineReader::Next(std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  int c = std::getc(file_);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(file_)) {
    if (line.size() < kLineMax) {
      line += static_cast<char>(c);
    } else {
      too_long = true;
    }
  }
  if (too_long) line.clear();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (first_ && line.rfind(kByteOrderMark, 0) == 0) line.erase(0, kByteOrderMark.size());
  first_ = false;
  return true;
}

// The crash line masked for comparing.
#include "crash_line.h"

#include <algorithm>

namespace {

// A line that says a crash keeps all but the address's digits and what is
// in the parentheses that end it.
std::string MaskedLine(std::string_view line) {
  constexpr size_t NONE = std::string_view::npos;
  const size_t crashed = line.find(CRASHED_IN);
  const size_t address = crashed == NONE ? NONE : line.find(AT_ADDRESS, crashed);
  const size_t code = address == NONE ? NONE : line.find(" (", address + AT_ADDRESS.size());
  const size_t close = line.rfind(')');
  if (code == NONE || close == NONE || close < code) return std::string(line);
  return std::string(line.substr(0, address + AT_ADDRESS.size())) + "0x? (?" +
         std::string(line.substr(close));
}

}  // namespace

std::string MaskedCrashLines(std::string_view text) {
  if (text.find(CRASHED_IN) == std::string_view::npos) return std::string(text);
  std::string masked;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    masked += MaskedLine(text.substr(at, end - at));
    if (end < text.size()) masked += '\n';
    at = end + 1;
  }
  return masked;
}

// The first line of a script whose expected output is a failure: the mark,
// and blanks after it, but nothing else.
#pragma once

#include <string_view>

constexpr const char* FAILURE_MARK = "# zelhost: fails";

constexpr bool IsFailureMark(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line == std::string_view(FAILURE_MARK);
}

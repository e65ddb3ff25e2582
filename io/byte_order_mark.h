// The marks a text file may start with, known in one place. UTF-8's (as
// Notepad saves) is no part of a script's first line or of an expected
// output; UTF-16's (Notepad's "Unicode") says the file is in an encoding
// zelhost does not read.
#pragma once

#include <string_view>

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// text without the UTF-8 mark at its start, when it has one.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, UTF8_BYTE_ORDER_MARK.size()) == UTF8_BYTE_ORDER_MARK
             ? text.substr(UTF8_BYTE_ORDER_MARK.size())
             : text;
}

// "UTF-16 LE" or "UTF-16 BE" for text that starts with that mark, else "".
constexpr std::string_view Utf16Marked(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE") return "UTF-16 LE";
  if (text.substr(0, 2) == "\xFE\xFF") return "UTF-16 BE";
  return {};
}

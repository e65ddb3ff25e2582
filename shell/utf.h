// UTF-8 <-> UTF-16 by hand: scripts are UTF-8, the host's text is UTF-16, and
// no locale or platform conversion may take part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decodes one well-formed UTF-8 sequence at the front of bytes. Gives the code
// point and its length in bytes, or length 0 for a byte that starts no
// well-formed sequence (overlong, surrogate, above U+10FFFF, cut short).
struct DecodedPoint {
  char32_t point;
  size_t length;
};
DecodedPoint DecodeUtf8(std::string_view bytes);

// Appends a code point (up to U+10FFFF, no surrogate) as UTF-8 or UTF-16.
void AppendUtf8(std::string& out, char32_t point);
void AppendUtf16(std::u16string& out, char32_t point);

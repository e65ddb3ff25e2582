// UTF-8 <-> UTF-16: scripts and names are UTF-8, the host's text and the
// Win32 console and wide calls UTF-16, and no locale or platform conversion
// may take part.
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

// A unit of UTF-16's surrogate range, D800 to DFFF: half of a pair.
bool IsSurrogate(char32_t unit);

// The code point at the front of units, which must not be empty: a high and
// a low surrogate as one point (length 2), any other unit as itself, a lone
// surrogate too (length 1).
DecodedPoint DecodeUtf16(std::u16string_view units);

// Appends a code point (up to U+10FFFF, no surrogate) as UTF-8 or UTF-16.
void AppendUtf8(std::string& out, char32_t point);
void AppendUtf16(std::u16string& out, char32_t point);

// The first byte of bytes that starts no well-formed sequence: its offset,
// and its column (the characters before it, plus one). Offset npos when
// every byte is well-formed.
struct BadByte {
  size_t offset;
  size_t column;
};
BadByte FindBadUtf8(std::string_view bytes);

// Converts UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

// Converts UTF-8 to UTF-16, a byte that starts no well-formed sequence as
// U+FFFD, and stops before a sequence cut short at the end, which may be
// completed by the next bytes. Gives how many bytes it used.
size_t Utf8ToUtf16(std::string_view bytes, std::u16string& out);

// Converts UTF-8 that is whole (a name, a prompt) to UTF-16 as Utf8ToUtf16
// does, but a sequence cut short at the end is bad bytes too, each U+FFFD.
std::u16string WholeUtf8ToUtf16(std::string_view bytes);

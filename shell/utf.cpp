// The UTF-8 and UTF-16 conversions, written out by hand.
#include "utf.h"

namespace {

// Converts between UTF-8 and UTF-16 one code point at a time: a decoder gives a point and the
// length it consumed, an appender writes the point, and the caller's loop moves on by that length.
// DecodeUtf8 reports ill-formed input as length 0, while DecodeUtf16 passes a lone surrogate
// through as its own point, so the two whole-string conversions detect bad input differently
// before putting U+FFFD in its place.
bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// What a lead byte says: the length of its sequence (0 for a byte that
// leads none), its bits of the code point, and the lowest point a sequence of
// that length may hold (anything lower is overlong).
struct Lead {
  size_t length;
  char32_t bits;
  char32_t lowest;
};

// A continuation byte, or 0xF8 and above, matches no pattern and gets length 0. 0xC0 and 0xC1 do
// get length 2; DecodeUtf8 refuses them later by the lowest point.
Lead ReadLead(unsigned char lead) {
  if (lead < 0x80) return {1, lead, 0};
  if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07u, 0x10000};
  return {0, 0, 0};
}

// Whether bytes are the beginning of a sequence that more bytes could make
// well-formed: a lead byte and fewer continuation bytes than it calls for.
bool IsCutShort(std::string_view bytes) {
  // Needs at least one byte. A byte that leads nothing has length 0, so it counts as bad here, not
  // as cut short.
  if (bytes.size() >= ReadLead(static_cast<unsigned char>(bytes[0])).length) return false;
  for (size_t i = 1; i < bytes.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(bytes[i]))) return false;
  }
  return true;
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool IsSurrogate(char32_t unit) {
  return IsHighSurrogate(unit) || IsLowSurrogate(unit);
}

DecodedPoint DecodeUtf16(std::u16string_view units) {
  const char32_t unit = units[0];
  if (IsHighSurrogate(unit) && units.size() > 1 && IsLowSurrogate(units[1])) {
    // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return {0x10000 + ((unit - 0xD800) << 10) + (units[1] - 0xDC00u), 2};
  }
  return {unit, 1};
}

DecodedPoint DecodeUtf8(std::string_view bytes) {
  constexpr DecodedPoint BAD{0, 0};
  if (bytes.empty()) return BAD;
  const Lead lead = ReadLead(static_cast<unsigned char>(bytes[0]));
  if (lead.length == 0 || bytes.size() < lead.length) return BAD;
  char32_t point = lead.bits;
  for (size_t i = 1; i < lead.length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(byte)) return BAD;
    point = (point << 6) | (byte & 0x3F);
  }
  // Checked once all the bits are in: C0 80 yields 0, below 0x80, and is refused as overlong.
  if (point < lead.lowest || point > 0x10FFFF) return BAD;
  if (IsSurrogate(point)) return BAD;
  return {point, lead.length};
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t point) {
  if (point < 0x10000) {
    out += static_cast<char16_t>(point);
  } else {
    const char32_t offset = point - 0x10000;
    out += static_cast<char16_t>(0xD800 + (offset >> 10));
    out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  }
}

// The column counts code points from 1, not bytes, so a two-byte character moves it by one.
BadByte FindBadUtf8(std::string_view bytes) {
  size_t column = 1;
  for (size_t i = 0; i < bytes.size(); ++column) {
    const DecodedPoint decoded = DecodeUtf8(bytes.substr(i));
    if (decoded.length == 0) return {i, column};
    i += decoded.length;
  }
  return {std::string_view::npos, column};
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  for (size_t i = 0; i < units.size();) {
    const DecodedPoint decoded = DecodeUtf16(units.substr(i));
    AppendUtf8(out, IsSurrogate(decoded.point) ? 0xFFFD : decoded.point);
    i += decoded.length;
  }
  return out;
}

size_t Utf8ToUtf16(std::string_view bytes, std::u16string& out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const DecodedPoint decoded = DecodeUtf8(bytes.substr(i));
    // An unfinished tail stays unconsumed, and the returned count tells where it begins: E2 82
    // alone appends nothing and returns 0.
    if (decoded.length == 0 && IsCutShort(bytes.substr(i))) break;
    AppendUtf16(out, decoded.length == 0 ? 0xFFFD : decoded.point);
    i += decoded.length == 0 ? 1 : decoded.length;
  }
  return i;
}

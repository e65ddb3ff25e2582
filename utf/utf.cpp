// The UTF-8 and UTF-16 conversions over utfcpp, which validates UTF-8 (an
// overlong form, a surrogate, a point above U+10FFFF or a sequence cut
// short is invalid) and encodes. Ours are what it leaves to its caller: a
// sequence cut short at the end of a read waits for the next bytes, every
// bad byte becomes U+FFFD of its own, and a lone surrogate of UTF-16 is
// replaced rather than thrown at.
#include "utf.h"

#include <utf8.h>
#include <iterator>

namespace {

// A sequence is at most four bytes long: enough of bytes to validate the
// first one whole.
constexpr size_t LONGEST_SEQUENCE = 4;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts; 0 for a byte that leads
// none.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Whether bytes are the beginning of a sequence that more bytes could make
// well-formed: a lead byte and fewer continuation bytes than it calls for.
bool IsCutShort(std::string_view bytes) {
  if (bytes.size() >= SequenceLength(static_cast<unsigned char>(bytes[0]))) return false;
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
    return {0x10000 + ((unit - 0xD800) << 10) + (units[1] - 0xDC00u), 2};
  }
  return {unit, 1};
}

DecodedPoint DecodeUtf8(std::string_view bytes) {
  const std::string_view first = bytes.substr(0, LONGEST_SEQUENCE);
  if (first.empty() || utf8::find_invalid(first.begin(), first.end()) == first.begin()) {
    return {0, 0};
  }
  auto at = first.begin();
  const char32_t point = utf8::unchecked::next(at);
  return {point, static_cast<size_t>(at - first.begin())};
}

void AppendUtf8(std::string& out, char32_t point) {
  utf8::unchecked::append(point, std::back_inserter(out));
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

BadByte FindBadUtf8(std::string_view bytes) {
  const auto bad = utf8::find_invalid(bytes.begin(), bytes.end());
  const auto column = static_cast<size_t>(utf8::unchecked::distance(bytes.begin(), bad)) + 1;
  if (bad == bytes.end()) return {std::string_view::npos, column};
  return {static_cast<size_t>(bad - bytes.begin()), column};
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
  auto at = bytes.begin();
  while (at != bytes.end()) {
    const auto bad = utf8::find_invalid(at, bytes.end());
    utf8::unchecked::utf8to16(at, bad, std::back_inserter(out));
    at = bad;
    if (at == bytes.end() || IsCutShort(bytes.substr(static_cast<size_t>(at - bytes.begin())))) {
      break;
    }
    out += u'\uFFFD';
    ++at;
  }
  return static_cast<size_t>(at - bytes.begin());
}

std::u16string WholeUtf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  const size_t used = Utf8ToUtf16(bytes, out);
  out.append(bytes.size() - used, u'\uFFFD');
  return out;
}

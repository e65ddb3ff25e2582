// Prints texts, characters and script bytes, escaping what would not show.
#include "text_format.h"

#include <cstdio>

#include "utf.h"

namespace {

bool Shows(char32_t point) {
  if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) return false;
  return !IsSurrogate(point) && point != 0xFFFE && point != 0xFFFF;
}

void AppendEscaped(std::string& out, char16_t unit) {
  // Six characters and the NUL fit, as a 16-bit unit never takes more than four hex digits.
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(unit));
  out += hex;
}

// Appends the point at text[i] and gives how many units it took.
size_t AppendPoint(std::string& out, std::u16string_view text, size_t i, char16_t quote) {
  const DecodedPoint decoded = DecodeUtf16(text.substr(i));
  if (decoded.length == 2) {
    AppendUtf8(out, decoded.point);
    return 2;
  }
  const char16_t unit = text[i];
  // Only the quote in use is escaped, so an apostrophe stays bare in QuoteText.
  if (unit == quote || unit == u'\\') {
    out += '\\';
    out += static_cast<char>(unit);
  } else if (unit == u'\n') {
    out += "\\n";
  } else if (unit == u'\t') {
    out += "\\t";
  } else if (Shows(unit)) {
    AppendUtf8(out, unit);
  } else {
    AppendEscaped(out, unit);
  }
  return 1;
}

}  // namespace

std::string QuoteText(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) i += AppendPoint(out, text, i, u'"');
  return out + '"';
}

std::string QuoteUnit(char16_t unit) {
  std::string out = "'";
  AppendPoint(out, std::u16string_view(&unit, 1), 0, u'\'');
  return out + '\'';
}

std::string CleanBytes(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const DecodedPoint decoded = DecodeUtf8(bytes.substr(i));
    // Shows refuses the tab, hence its own test. Length 0 must go to the escape, or i would not
    // move.
    if (decoded.length > 0 && (decoded.point == '\t' || Shows(decoded.point))) {
      out.append(bytes.substr(i, decoded.length));
      i += decoded.length;
    } else {
      char hex[8];
      // The cast keeps a byte above 0x7F from being sign-extended into eight digits.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(bytes[i]));
      out += hex;
      // One byte at a time, so U+0085, the bytes C2 85, comes out as \xC2\x85: the second byte is
      // ill-formed alone.
      ++i;
    }
  }
  return out;
}

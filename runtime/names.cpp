#include "names.h"

#include "quorvex_api.h"

namespace quorvex {
namespace {

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// An identifier starting at text[at]; advances at past it.
std::optional<std::u16string_view> Identifier(const char16_t* text, int32_t& at) {
  int32_t start = at;
  if (!IsLetter(text[at])) return std::nullopt;
  while (IsLetter(text[at]) || IsDigit(text[at])) {
    if (at - start == QVX_NAME_MAX) return std::nullopt;
    ++at;
  }
  return std::u16string_view(text + start, static_cast<size_t>(at - start));
}

// 1 to 5 digits, value up to LITERAL_INDEX_MAX; advances at past them.
std::optional<int32_t> Literal(const char16_t* text, int32_t& at) {
  constexpr int32_t MAX_DIGITS = 5;
  int32_t start = at;
  int32_t value = 0;
  while (IsDigit(text[at])) {
    if (at - start == MAX_DIGITS) return std::nullopt;
    value = value * 10 + (text[at] - u'0');
    ++at;
  }
  if (at == start || value > LITERAL_INDEX_MAX) return std::nullopt;
  return value;
}

// in_brackets: whether the scan stopped between the brackets.
std::optional<ParsedName> Parse(const char16_t* text, bool& in_brackets) {
  in_brackets = false;
  if (text == nullptr) return std::nullopt;
  int32_t at = 0;
  ParsedName parsed;
  auto base = Identifier(text, at);
  if (!base) return std::nullopt;
  parsed.base = *base;
  if (text[at] == u'\0') return parsed;
  if (text[at] != u'[') return std::nullopt;
  ++at;
  in_brackets = true;
  if (IsDigit(text[at])) {
    auto literal = Literal(text, at);
    if (!literal) return std::nullopt;
    parsed.form = IndexForm::Literal;
    parsed.literal = *literal;
  } else {
    auto index = Identifier(text, at);
    if (!index) return std::nullopt;
    parsed.form = IndexForm::Variable;
    parsed.index_name = *index;
  }
  if (text[at] != u']') return std::nullopt;
  in_brackets = false;
  if (text[at + 1] != u'\0') return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<ParsedName> ParseName(const char16_t* text, bool* bad_index) {
  bool in_brackets = false;
  auto parsed = Parse(text, in_brackets);
  if (bad_index != nullptr) *bad_index = in_brackets;
  return parsed;
}

std::optional<std::u16string_view> ParsePlainName(const char16_t* text) {
  auto parsed = ParseName(text);
  if (!parsed || parsed->form != IndexForm::None) return std::nullopt;
  return parsed->base;
}

}  // namespace quorvex

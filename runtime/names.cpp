// Reads a variable name and resolves it to a reference: the scan, bounded by
// QVX_NAME_MAX, and the index word of an element.
#include "names.h"

#include <algorithm>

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

// The index word DBGetVar stores for a parsed name; 0, or why the name does
// not denote a variable.
int32_t IndexWordOf(Database& database, const ParsedName& parsed, const Variable& variable,
                    int16_t& index) {
  if (parsed.form == IndexForm::None) {
    index = 0;
    return 0;
  }
  // An index only makes sense on an array.
  if (variable.kind != Kind::Array) return QVX_NAME_NOT_ARRAY;
  if (parsed.form == IndexForm::Literal) {
    index = static_cast<int16_t>(-parsed.literal);
    return 0;
  }
  const Variable* index_variable = database.Find(parsed.index_name);
  if (index_variable == nullptr) return QVX_NAME_UNKNOWN_INDEX;
  if (index_variable->kind != Kind::Int) return QVX_NAME_INDEX_NOT_INT;
  index = static_cast<int16_t>(index_variable->number);
  return 0;
}

// 0 with ref filled, or why the name denotes no variable.
int32_t Resolve(Database& database, const char16_t* name, VarRef* ref) {
  bool bad_index = false;
  auto parsed = ParseName(name, &bad_index);
  if (!parsed) return bad_index ? QVX_NAME_BAD_INDEX : QVX_NAME_SYNTAX;
  const Variable* variable = database.Find(parsed->base);
  if (variable == nullptr) return QVX_NAME_UNKNOWN;
  int16_t index = 0;
  if (const int32_t why = IndexWordOf(database, *parsed, *variable, index); why != 0) return why;
  ref->number = variable->number;
  ref->index = index;
  std::copy_n(variable->host, 6, ref->host);
  return 0;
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

int32_t ResolveName(Database& database, const char16_t* name, VarRef* ref, int32_t* why) {
  const int32_t reason = Resolve(database, name, ref);
  if (why != nullptr) *why = reason;
  return reason == 0 ? 1 : 0;
}

Variable* Named(Database& database, const char16_t* name) {
  auto plain = ParsePlainName(name);
  return plain ? database.Find(*plain) : nullptr;
}

Variable* Named(Database& database, const char16_t* name, Kind kind) {
  Variable* variable = Named(database, name);
  return variable != nullptr && variable->kind == kind ? variable : nullptr;
}

Variable* ArrayWith(Database& database, const char16_t* name, int32_t index) {
  Variable* array = Named(database, name, Kind::Array);
  return array != nullptr && index >= 0 && index <= array->Highest() ? array : nullptr;
}

}  // namespace quorvex

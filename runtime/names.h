// Variable names as DBGetVar and the test API read them, and what they denote.
// The syntax:
//   NAME        a variable
//   NAME[12]    an array element by literal index, 0 to INDEX_WORD_HIGHEST
//               (1 to 5 digits)
//   NAME[IDX]   an array element whose index is the integer variable IDX
// NAME and IDX: a letter or '_', then letters, digits and '_' (ASCII), at most
// QVX_NAME_MAX units. No spaces anywhere. The scan stops at the first unit
// that cannot continue a valid name, so it reads a bounded prefix of any text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host_records.h"
#include "variables.h"

namespace quorvex {

enum class IndexForm { None, Literal, Variable };

struct ParsedName {
  std::u16string_view base;
  IndexForm form = IndexForm::None;
  int32_t literal = 0;             // IndexForm::Literal
  std::u16string_view index_name;  // IndexForm::Variable
};

// The parts of a name, or nothing for a null pointer or bad syntax; then
// *bad_index (unless null) says whether the fault lay in the brackets.
std::optional<ParsedName> ParseName(const char16_t* text, bool* bad_index = nullptr);

// A plain NAME, without index.
std::optional<std::u16string_view> ParsePlainName(const char16_t* text);

constexpr int32_t LITERAL_INDEX_MAX = INDEX_WORD_HIGHEST;

// Nonzero when the name denotes a variable (an index only on an array, an
// index variable only of integer kind); ref is filled only then, as DBGetVar
// fills it, and otherwise *why (unless null) gets the QVX_NAME_ reason. The
// literal index is not compared with the array's highest index.
int32_t ResolveName(Database& database, const char16_t* name, VarRef* ref, int32_t* why = nullptr);

// The variable of a plain name, as the runtime's own interface takes names:
// of any kind, of the kind given, or an array that holds the index.
Variable* Named(Database& database, const char16_t* name);
Variable* Named(Database& database, const char16_t* name, Kind kind);
Variable* ArrayWith(Database& database, const char16_t* name, int32_t index);

}  // namespace quorvex

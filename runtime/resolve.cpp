/*
 * Parses a name, looks its variable up and works out the index word, stopping at the first step
 * that fails with the QVX_NAME_ reason for it. Inside, 0 means success and any other value is a
 * reason; ResolveName turns that round into 1 for success. The reference is written last, so a
 * failure leaves it as it was.
 */
#include "resolve.h"

#include <algorithm>

#include "names.h"
#include "quorvex_api.h"
#include "variables.h"

namespace quorvex {
namespace {

// The index word DBGetVar stores for a parsed name; 0, or why the name does
// not denote a variable.
int32_t IndexWordOf(const ParsedName& parsed, const Variable& variable, int16_t& index) {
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
  const Variable* index_variable = TheDatabase().Find(parsed.index_name);
  if (index_variable == nullptr) return QVX_NAME_UNKNOWN_INDEX;
  if (index_variable->kind != Kind::Int) return QVX_NAME_INDEX_NOT_INT;
  // Variable numbers run from 1 to 32767, so the cast keeps the value and the word stays positive,
  // which tells it from a negated literal.
  index = static_cast<int16_t>(index_variable->number);
  return 0;
}

int32_t Why(const char16_t* name, VarRef* ref) {
  bool bad_index = false;
  auto parsed = ParseName(name, &bad_index);
  if (!parsed) return bad_index ? QVX_NAME_BAD_INDEX : QVX_NAME_SYNTAX;
  const Variable* variable = TheDatabase().Find(parsed->base);
  if (variable == nullptr) return QVX_NAME_UNKNOWN;
  int16_t index = 0;
  if (const int32_t why = IndexWordOf(*parsed, *variable, index); why != 0) return why;
  ref->number = variable->number;
  ref->index = index;
  std::copy_n(variable->host, 6, ref->host);
  return 0;
}

}  // namespace

int32_t ResolveName(const char16_t* name, VarRef* ref, int32_t* why) {
  const int32_t reason = Why(name, ref);
  if (why != nullptr) *why = reason;
  return reason == 0 ? 1 : 0;
}

}  // namespace quorvex

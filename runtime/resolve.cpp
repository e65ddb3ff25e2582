#include "resolve.h"

#include <algorithm>

#include "names.h"
#include "variables.h"

namespace quorvex {
namespace {

// The index word DBGetVar stores for a parsed name; false when the name does
// not denote a variable.
bool IndexWordOf(const ParsedName& parsed, const Variable& variable, int16_t& index) {
  if (parsed.form == IndexForm::None) {
    index = 0;
    return true;
  }
  // An index only makes sense on an array.
  if (variable.kind != Kind::Array) return false;
  if (parsed.form == IndexForm::Literal) {
    index = static_cast<int16_t>(-parsed.literal);
    return true;
  }
  const Variable* indexVariable = TheDatabase().Find(parsed.indexName);
  if (indexVariable == nullptr || indexVariable->kind != Kind::Int) return false;
  index = static_cast<int16_t>(indexVariable->number);
  return true;
}

}  // namespace

int32_t ResolveName(const char16_t* name, VarRef* ref) {
  auto parsed = ParseName(name);
  if (!parsed) return 0;
  const Variable* variable = TheDatabase().Find(parsed->base);
  int16_t index = 0;
  if (variable == nullptr || !IndexWordOf(*parsed, *variable, index)) return 0;
  ref->number = variable->number;
  ref->index = index;
  std::copy_n(variable->host, 6, ref->host);
  return 1;
}

}  // namespace quorvex

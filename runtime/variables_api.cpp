// The test API's side of the variable database: define, set and read
// variables by plain name, and resolve names as DBGetVar would.
#include <algorithm>
#include <optional>

#include "array_shrink.h"
#include "call_log.h"
#include "faults.h"
#include "lock.h"
#include "names.h"
#include "quorvex_api.h"
#include "read_string_mode.h"
#include "resolve.h"
#include "variables.h"

using namespace quorvex;

namespace {

// A text of at most QVX_TEXT_MAX units, read no further than that.
std::optional<std::u16string_view> BoundedText(const char16_t* text) {
  // A null text is refused here, which callers can tell from an empty text: that one gives a view
  // of length 0.
  if (text == nullptr) return std::nullopt;
  int32_t length = 0;
  while (text[length] != u'\0') {
    // The test follows the NUL check, so a text of exactly QVX_TEXT_MAX units passes when its NUL
    // comes right after, and the unit at index QVX_TEXT_MAX is the last one looked at.
    if (length == QVX_TEXT_MAX) return std::nullopt;
    ++length;
  }
  return std::u16string_view(text, static_cast<size_t>(length));
}

// Null when the name does not parse or the database is full. A name already in use gives its
// existing variable, still with its old kind and value, so each caller follows up with a Make
// call. Takes no lock itself: the exported functions hold it.
Variable* Define(const char16_t* name) {
  auto plain = ParsePlainName(name);
  return plain ? TheDatabase().Define(*plain) : nullptr;
}

Variable* Named(const char16_t* name, Kind kind) {
  auto plain = ParsePlainName(name);
  Variable* variable = plain ? TheDatabase().Find(*plain) : nullptr;
  return variable != nullptr && variable->kind == kind ? variable : nullptr;
}

// Element and SetElement index the storage unchecked, so this is where an index is held to
// 0..Highest(). With a highest index of 9, 9 passes and 10 gives null.
Variable* ArrayWith(const char16_t* name, int32_t index) {
  Variable* array = Named(name, Kind::Array);
  return array != nullptr && index >= 0 && index <= array->Highest() ? array : nullptr;
}

}  // namespace

extern "C" {

// Besides the variables, the log, the faults, the read mode and the shrink plan go back to their
// start, so that nothing set for one test reaches the next. Variable pointers kept from before
// must not be used as the old variables: their storage serves later definitions.
QUORVEX_API void QvxReset(void) {
  const RuntimeLock lock;
  TheDatabase().Clear();
  ResetLog();
  ResetFaults();
  SetReadStringMode(QVX_READSTRING_NORMAL);
  TheShrinkPlan() = {};
}

QUORVEX_API int32_t QvxDefineInt(const char16_t* name, int32_t value) {
  const RuntimeLock lock;
  Variable* variable = Define(name);
  if (variable == nullptr) return 0;
  variable->MakeInt(value);
  // Numbers run from 1 to 32767, so 0 can stand for failure. After a reset the first definition
  // gets 1 and the second 7920; defining a name again keeps its number.
  return variable->number;
}

QUORVEX_API int32_t QvxDefineText(const char16_t* name, const char16_t* text) {
  const RuntimeLock lock;
  auto value = BoundedText(text);
  // The text is checked before Define, so that a refused one neither creates a variable nor
  // disturbs an existing one.
  Variable* variable = value ? Define(name) : nullptr;
  if (variable == nullptr) return 0;
  variable->MakeText(*value);
  return variable->number;
}

QUORVEX_API int32_t QvxDefineArray(const char16_t* name, int32_t highest, int32_t has_definition) {
  const RuntimeLock lock;
  // Also checked ahead of Define, for the same reason. A highest index of 0 is valid and makes an
  // array of one element.
  if (highest < 0 || highest > QVX_HIGHEST_MAX) return 0;
  Variable* variable = Define(name);
  if (variable == nullptr) return 0;
  variable->MakeArray(highest, has_definition != 0);
  return variable->number;
}

QUORVEX_API int32_t QvxVarNumber(const char16_t* name) {
  const RuntimeLock lock;
  auto plain = ParsePlainName(name);
  Variable* variable = plain ? TheDatabase().Find(*plain) : nullptr;
  return variable != nullptr ? variable->number : 0;
}

QUORVEX_API int32_t QvxVarName(int32_t number, char16_t* buffer, int32_t size) {
  const RuntimeLock lock;
  const Variable* variable = TheDatabase().ByNumber(number);
  if (variable == nullptr || buffer == nullptr || size <= 0) return 0;
  // One unit is kept for the NUL: a size of 4 turns TOTAL into TOT, and the result is still 1.
  size_t copied = std::min(variable->name.size(), static_cast<size_t>(size) - 1);
  std::copy_n(variable->name.begin(), copied, buffer);
  buffer[copied] = u'\0';
  return 1;
}

QUORVEX_API int32_t QvxSetInt(const char16_t* name, int32_t value) {
  const RuntimeLock lock;
  Variable* variable = Named(name, Kind::Int);
  if (variable == nullptr) return 0;
  variable->integer = value;
  return 1;
}

QUORVEX_API int32_t QvxGetInt(const char16_t* name, int32_t* value) {
  const RuntimeLock lock;
  const Variable* variable = Named(name, Kind::Int);
  if (variable == nullptr || value == nullptr) return 0;
  *value = variable->integer;
  return 1;
}

QUORVEX_API int32_t QvxSetText(const char16_t* name, const char16_t* text) {
  const RuntimeLock lock;
  auto value = BoundedText(text);
  Variable* variable = value ? Named(name, Kind::Text) : nullptr;
  if (variable == nullptr) return 0;
  variable->text.assign(*value);
  return 1;
}

QUORVEX_API int32_t QvxGetText(const char16_t* name, char16_t* buffer, int32_t size) {
  const RuntimeLock lock;
  const Variable* variable = Named(name, Kind::Text);
  if (variable == nullptr) return -1;
  if (buffer != nullptr && size > 0) {
    size_t copied = std::min(variable->text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(variable->text.begin(), copied, buffer);
    buffer[copied] = u'\0';
  }
  // The full length, even when the copy was cut or no buffer was given, so a caller can ask first
  // and then pass a buffer of length + 1 units.
  return static_cast<int32_t>(variable->text.size());
}

QUORVEX_API int32_t QvxArrayHighest(const char16_t* name) {
  const RuntimeLock lock;
  const Variable* array = Named(name, Kind::Array);
  return array != nullptr ? array->Highest() : -1;
}

QUORVEX_API int32_t QvxVarKind(const char16_t* name, int32_t* has_definition) {
  const RuntimeLock lock;
  auto plain = ParsePlainName(name);
  const Variable* variable = plain ? TheDatabase().Find(*plain) : nullptr;
  // Set before the early return, so an unknown name yields 0 here too.
  if (has_definition != nullptr) *has_definition = variable != nullptr && variable->has_definition;
  if (variable == nullptr) return QVX_KIND_NONE;
  switch (variable->kind) {
    case Kind::Int:
      return QVX_KIND_INT;
    case Kind::Text:
      return QVX_KIND_TEXT;
    case Kind::Array:
      break;
  }
  return QVX_KIND_ARRAY;
}

QUORVEX_API int32_t QvxSetElement(const char16_t* name, int32_t index, int32_t value) {
  const RuntimeLock lock;
  Variable* array = ArrayWith(name, index);
  if (array == nullptr) return 0;
  array->SetElement(index, value);
  return 1;
}

QUORVEX_API int32_t QvxSetElements(const char16_t* name, int32_t first, int32_t count,
                                   const int32_t* values) {
  const RuntimeLock lock;
  Variable* array = ArrayWith(name, first);
  // ArrayWith has put first within 0..Highest(), so the subtraction cannot overflow: with first 7
  // and highest 9, count may be at most 3. The whole range is checked before the first write, so a
  // refused call changes no element.
  if (array == nullptr || values == nullptr || count < 0 || count > array->Highest() - first + 1) {
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) array->SetElement(first + i, values[i]);
  return 1;
}

QUORVEX_API int32_t QvxGetElements(const char16_t* name, int32_t first, int32_t count,
                                   int32_t* values) {
  const RuntimeLock lock;
  const Variable* array = ArrayWith(name, first);
  if (array == nullptr || values == nullptr || count < 0 || count > array->Highest() - first + 1) {
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) values[i] = array->Element(first + i);
  return 1;
}

QUORVEX_API int32_t QvxGetElement(const char16_t* name, int32_t index, int32_t* value) {
  const RuntimeLock lock;
  const Variable* array = ArrayWith(name, index);
  if (array == nullptr || value == nullptr) return 0;
  *value = array->Element(index);
  return 1;
}

}  // extern "C"

extern "C" QUORVEX_API int32_t QvxResolve(const char16_t* name, VarRef* ref) {
  const RuntimeLock lock;
  // The name is passed on as given, without ParsePlainName.
  return ref != nullptr ? ResolveName(name, ref) : 0;
}

// The runtime's own interface: define, set and read variables by plain name,
// resolve and describe names, switch the host's misbehaviour, and read the
// call log and the faults. Every function holds the state's lock throughout.
#include <algorithm>
#include <optional>

#include "names.h"
#include "quorvex_api.h"
#include "state.h"

using namespace quorvex;

namespace {

// A text of at most QVX_TEXT_MAX units, read no further than that.
std::optional<std::u16string_view> BoundedText(const char16_t* text) {
  // A null pointer gives no value, while an empty string gives an empty view, so callers can tell
  // a missing text from one of length 0.
  if (text == nullptr) return std::nullopt;
  int32_t length = 0;
  while (text[length] != u'\0') {
    // Checked only after the unit at this position proved not to be the NUL, so a text of exactly
    // QVX_TEXT_MAX units passes and one unit more fails. An overlong text is refused as a whole,
    // not cut.
    if (length == QVX_TEXT_MAX) return std::nullopt;
    ++length;
  }
  return std::u16string_view(text, static_cast<size_t>(length));
}

// Gives nullptr for a name that doesn't parse or when the database is full. A name already defined
// gives its existing variable, number unchanged, which the caller then overwrites with the new
// kind and value.
Variable* Define(Database& database, const char16_t* name) {
  auto plain = ParsePlainName(name);
  return plain ? database.Define(*plain) : nullptr;
}

// The array case leaves the switch for the final return, so every path returns a code. With no
// default label, a compiler can point out a Kind added later.
int32_t KindCode(Kind kind) {
  switch (kind) {
    case Kind::Int:
      return QVX_KIND_INT;
    case Kind::Text:
      return QVX_KIND_TEXT;
    case Kind::Array:
      break;
  }
  return QVX_KIND_ARRAY;
}

}  // namespace

extern "C" {

QUORVEX_API void QvxReset(void) {
  const StateLock lock;
  lock.state().Reset();
}

// Numbers run from 1 to 32767, which leaves 0 free to mean failure. The first definition after a
// reset gets 1, the second 7919 + 1 = 7920.
QUORVEX_API int32_t QvxDefineInt(const char16_t* name, int32_t value) {
  const StateLock lock;
  Database& database = lock.state().database;
  Variable* variable = Define(database, name);
  if (variable == nullptr) return 0;
  variable->MakeInt(value);
  return variable->number;
}

QUORVEX_API int32_t QvxDefineText(const char16_t* name, const char16_t* text) {
  const StateLock lock;
  Database& database = lock.state().database;
  // The text is checked before Define runs, so a bad text neither creates a variable nor changes
  // an existing one of that name.
  auto value = BoundedText(text);
  Variable* variable = value ? Define(database, name) : nullptr;
  if (variable == nullptr) return 0;
  variable->MakeText(*value);
  return variable->number;
}

QUORVEX_API int32_t QvxDefineArray(const char16_t* name, int32_t highest, int32_t has_definition) {
  const StateLock lock;
  Database& database = lock.state().database;
  // Tested ahead of Define for the same reason: a refused bound must leave the database as it was.
  // A highest index of 0 is valid and makes one element.
  if (highest < 0 || highest > QVX_HIGHEST_MAX) return 0;
  Variable* variable = Define(database, name);
  if (variable == nullptr) return 0;
  variable->MakeArray(highest, has_definition != 0);
  return variable->number;
}

QUORVEX_API int32_t QvxVarName(int32_t number, char16_t* buffer, int32_t size) {
  const StateLock lock;
  Database& database = lock.state().database;
  const Variable* variable = database.ByNumber(number);
  if (variable == nullptr || buffer == nullptr || size <= 0) return 0;
  // One unit is kept for the NUL. With size 4, a name of six units gives its first three and the
  // NUL, and the call still returns 1, so the result doesn't reveal a cut.
  size_t copied = std::min(variable->name.size(), static_cast<size_t>(size) - 1);
  std::copy_n(variable->name.begin(), copied, buffer);
  buffer[copied] = u'\0';
  return 1;
}

QUORVEX_API int32_t QvxVarNumbers(int32_t* numbers, int32_t size) {
  const StateLock lock;
  const std::vector<uint16_t>& defined = lock.state().database.numbers();
  // A null array is accepted with size 0, which lets a caller ask for the count first and then
  // fetch.
  if (size < 0 || (numbers == nullptr && size > 0)) return -1;
  std::copy_n(defined.begin(), std::min(defined.size(), static_cast<size_t>(size)), numbers);
  // The full count, even when fewer numbers fitted; a result above size means the list was cut.
  return static_cast<int32_t>(defined.size());
}

// Changes only the value of an existing integer variable; unlike QvxDefineInt it neither creates a
// variable nor changes its kind.
QUORVEX_API int32_t QvxSetInt(const char16_t* name, int32_t value) {
  const StateLock lock;
  Database& database = lock.state().database;
  Variable* variable = Named(database, name, Kind::Int);
  if (variable == nullptr) return 0;
  variable->integer = value;
  return 1;
}

QUORVEX_API int32_t QvxGetInt(const char16_t* name, int32_t* value) {
  const StateLock lock;
  Database& database = lock.state().database;
  const Variable* variable = Named(database, name, Kind::Int);
  if (variable == nullptr || value == nullptr) return 0;
  *value = variable->integer;
  return 1;
}

QUORVEX_API int32_t QvxSetText(const char16_t* name, const char16_t* text) {
  const StateLock lock;
  Database& database = lock.state().database;
  auto value = BoundedText(text);
  // A text that BoundedText refuses skips the lookup, and the variable keeps its old text.
  Variable* variable = value ? Named(database, name, Kind::Text) : nullptr;
  if (variable == nullptr) return 0;
  variable->text.assign(*value);
  return 1;
}

QUORVEX_API int32_t QvxGetText(const char16_t* name, char16_t* buffer, int32_t size) {
  const StateLock lock;
  Database& database = lock.state().database;
  const Variable* variable = Named(database, name, Kind::Text);
  // An empty text has length 0, so failure needs a value of its own.
  if (variable == nullptr) return -1;
  if (buffer != nullptr && size > 0) {
    size_t copied = std::min(variable->text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(variable->text.begin(), copied, buffer);
    buffer[copied] = u'\0';
  }
  // The whole length, whatever was copied: a text of five units read with size 4 gives three units
  // and the NUL, and returns 5. A null buffer or a size of 0 just asks for the length.
  return static_cast<int32_t>(variable->text.size());
}

QUORVEX_API int32_t QvxArrayHighest(const char16_t* name) {
  const StateLock lock;
  const Variable* array = Named(lock.state().database, name, Kind::Array);
  // Highest() gives the current bound, so an array that a shrink plan has cut reports its new
  // highest index. 0 is a valid answer for a single element, hence -1 for no array.
  return array != nullptr ? array->Highest() : -1;
}

QUORVEX_API int32_t QvxVarKind(const char16_t* name, int32_t* has_definition) {
  const StateLock lock;
  const Variable* variable = Named(lock.state().database, name);
  // Written for an unknown name too, as 0, so the caller's flag is set whatever the lookup gave.
  if (has_definition != nullptr) *has_definition = variable != nullptr && variable->has_definition;
  return variable != nullptr ? KindCode(variable->kind) : QVX_KIND_NONE;
}

QUORVEX_API int32_t QvxSetElement(const char16_t* name, int32_t index, int32_t value) {
  const StateLock lock;
  Database& database = lock.state().database;
  Variable* array = ArrayWith(database, name, index);
  if (array == nullptr) return 0;
  // Goes through SetElement, which notes the index of an element that becomes nonzero. ZeroWritten
  // relies on those notes to clear the storage before its next use.
  array->SetElement(index, value);
  return 1;
}

QUORVEX_API int32_t QvxGetElement(const char16_t* name, int32_t index, int32_t* value) {
  const StateLock lock;
  Database& database = lock.state().database;
  const Variable* array = ArrayWith(database, name, index);
  if (array == nullptr || value == nullptr) return 0;
  *value = array->Element(index);
  return 1;
}

// --- Misbehaving host ------------------------------------------------------

QUORVEX_API int32_t QvxSetReadStringMode(int32_t mode) {
  // Needs no lock, as it looks only at the argument. A refused mode leaves the current one in
  // force.
  if (mode < QVX_READSTRING_NORMAL || mode > QVX_READSTRING_FILLED) return 0;
  const StateLock lock;
  State& state = lock.state();
  state.read_string_mode = mode;
  return 1;
}

// Takes the lock itself, and the mutex isn't recursive, so code that already holds a StateLock
// must read the field instead of calling this.
QUORVEX_API int32_t QvxGetReadStringMode(void) {
  const StateLock lock;
  return lock.state().read_string_mode;
}

// --- Call log and faults ---------------------------------------------------

QUORVEX_API void QvxLogClear(void) {
  const StateLock lock;
  lock.state().log.Clear();
}

QUORVEX_API int32_t QvxLogCount(void) {
  const StateLock lock;
  return static_cast<int32_t>(lock.state().log.calls.size());
}

QUORVEX_API int32_t QvxLogCopy(int32_t first, int32_t count, QvxCall* calls) {
  const StateLock lock;
  const auto& log = lock.state().log.calls;
  const auto size = static_cast<int32_t>(log.size());
  // first may equal size, which copies nothing. It may not exceed it, which keeps size - first
  // from going negative.
  if (calls == nullptr || first < 0 || first > size || count < 0) return 0;
  // With ten calls logged, first 8 and count 5 copy two.
  const int32_t copied = std::min(count, size - first);
  std::copy_n(log.begin() + first, copied, calls);
  return copied;
}

// Counts on across QvxLogClear, which touches only the log; QvxReset sets it back to 0.
QUORVEX_API int32_t QvxFaultCount(void) {
  const StateLock lock;
  return lock.state().faults.count;
}

QUORVEX_API const char* QvxFirstFault(void) {
  const StateLock lock;
  return lock.state().faults.first;
}

}  // extern "C"

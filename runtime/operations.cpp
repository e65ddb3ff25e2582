// The five host operations. Each checks what it is given, counts a fault for
// what a correct plug-in never passes, does its work and logs itself.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "names.h"
#include "state.h"

using namespace quorvex;

namespace {

// What a VarRef addresses: a variable and one element of it. Element 0 is the
// value of a scalar variable; an array has elements 0 to its highest index.
struct Target {
  Variable* variable = nullptr;  // nullptr: the reference addresses nothing
  int32_t element = 0;
};

// Names are ASCII identifiers, so this is only for messages.
std::string Narrow(const std::u16string& name) {
  return std::string(name.begin(), name.end());
}

// A plug-in passes host bytes as DBGetVar filled them, or all zero in a
// reference it built itself.
bool HostBytesPlausible(const VarRef& ref, const Variable& variable) {
  static const uint8_t ZERO[6] = {};
  return std::memcmp(ref.host, variable.host, 6) == 0 || std::memcmp(ref.host, ZERO, 6) == 0;
}

// The variable a reference names, or nullptr after counting a fault (null
// reference, unknown number, host bytes that DBGetVar never filled).
Variable* VariableOf(State& state, const VarRef* ref, const char* op) {
  if (ref == nullptr) {
    state.faults.Add("%s: null reference", op);
    return nullptr;
  }
  Variable* variable = state.database.ByNumber(ref->number);
  if (variable == nullptr) {
    state.faults.Add("%s: unknown variable number %u", op, static_cast<unsigned>(ref->number));
    return nullptr;
  }
  if (!HostBytesPlausible(*ref, *variable)) {
    state.faults.Add("%s: host bytes of the reference to %s altered", op,
                     Narrow(variable->name).c_str());
    return nullptr;
  }
  return variable;
}

// The variable and element; index word <= 0: literal element, negated;
// > 0: the value of that integer variable. Counts a fault and gives no
// variable when the element lies outside the variable.
Target TargetOf(State& state, const VarRef* ref, const char* op) {
  Variable* variable = VariableOf(state, ref, op);
  if (variable == nullptr) return {};
  int32_t element = -static_cast<int32_t>(ref->index);
  if (ref->index > 0) {
    Variable* index = state.database.ByNumber(ref->index);
    if (index == nullptr || index->kind != Kind::Int) {
      state.faults.Add("%s: index word %d of %s names no integer variable", op, ref->index,
                       Narrow(variable->name).c_str());
      return {};
    }
    element = index->integer;
  }
  if (element < 0 || element > variable->Highest()) {
    state.faults.Add("%s: element %d outside 0..%d of %s", op, element, variable->Highest(),
                     Narrow(variable->name).c_str());
    return {};
  }
  return {variable, element};
}

// Decimal text of an integer, without locale or allocation.
constexpr int32_t DECIMAL_UNITS = 11;  // the longest, "-2147483648"
using DecimalBuffer = char16_t[DECIMAL_UNITS];

std::u16string_view Decimal(int32_t value, DecimalBuffer& buffer) {
  int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  int32_t at = DECIMAL_UNITS;
  do {
    buffer[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) buffer[--at] = u'-';
  return std::u16string_view(buffer + at, static_cast<size_t>(DECIMAL_UNITS - at));
}

// The text QVReadString hands out for an element: a text variable's text, or
// the decimal text of an integer.
std::u16string_view TextOf(const Target& target, DecimalBuffer& buffer) {
  const Variable& variable = *target.variable;
  switch (variable.kind) {
    case Kind::Text:
      return variable.text;
    case Kind::Int:
      return Decimal(variable.integer, buffer);
    case Kind::Array:
      break;
  }
  return Decimal(variable.Element(target.element), buffer);
}

void CopyText(int32_t mode, std::u16string_view text, char16_t* buffer, int32_t size) {
  size_t room = static_cast<size_t>(size);
  switch (mode) {
    case QVX_READSTRING_UNTOUCHED:
      return;
    case QVX_READSTRING_FILL_NO_NUL: {
      size_t copied = std::min(text.size(), room);
      std::copy_n(text.begin(), copied, buffer);
      std::fill(buffer + copied, buffer + room, u'#');
      return;
    }
    case QVX_READSTRING_FILLED:
      std::fill(buffer, buffer + room, u'#');
      [[fallthrough]];
    default: {  // QVX_READSTRING_NORMAL: QvxSetReadStringMode lets no other mode in
      size_t copied = std::min(text.size(), room - 1);
      std::copy_n(text.begin(), copied, buffer);
      buffer[copied] = u'\0';
    }
  }
}

}  // namespace

extern "C" {

QUORVEX_API int32_t DBGetVar(VarRef* ref, const char16_t* name) {
  const StateLock lock;
  State& state = lock.state();
  int32_t result = 0;
  int32_t why = QVX_NAME_SYNTAX;
  if (ref == nullptr || name == nullptr) {
    state.faults.Add("DBGetVar: null %s", ref == nullptr ? "reference" : "name");
  } else {
    result = ResolveName(state.database, name, ref, &why);
  }
  state.log.Add(QVX_OP_DBGETVAR, result != 0 ? ref : nullptr, result, {}, name,
                result != 0 ? 0 : why);
  return result;
}

QUORVEX_API int32_t QVFindVar(VarRef* ref, VarDef** def, int32_t a, int32_t b) {
  const StateLock lock;
  State& state = lock.state();
  int32_t result = 0;
  Variable* variable = VariableOf(state, ref, "QVFindVar");
  if (variable != nullptr && def == nullptr) state.faults.Add("QVFindVar: null definition pointer");
  if (variable != nullptr && (a != 0 || b != 1)) {
    state.faults.Add("QVFindVar: constants %d, %d instead of 0, 1", a, b);
  } else if (variable != nullptr && def != nullptr && variable->has_definition) {
    *def = &variable->def;
    result = 1;
  }
  state.log.Add(QVX_OP_QVFINDVAR, ref, result, {a, b});
  return result;
}

QUORVEX_API int32_t QVReadInt(VarRef* ref) {
  const StateLock lock;
  State& state = lock.state();
  int32_t result = 0;
  Target target = TargetOf(state, ref, "QVReadInt");
  if (target.variable != nullptr) {
    const Variable& variable = *target.variable;
    if (variable.kind == Kind::Array) {
      result = variable.Element(target.element);
      state.shrink.AfterElementOperation(*target.variable);
    } else if (variable.kind == Kind::Int) {
      result = variable.integer;
    }
  }
  state.log.Add(QVX_OP_QVREADINT, ref, result, {});
  return result;
}

QUORVEX_API int32_t QVReadString(VarRef* ref, char16_t* buffer, int32_t size) {
  const StateLock lock;
  State& state = lock.state();
  int32_t result = 0;
  int32_t length = 0;
  Target target = TargetOf(state, ref, "QVReadString");
  if (target.variable != nullptr && buffer == nullptr)
    state.faults.Add("QVReadString: null buffer");
  if (target.variable != nullptr && size <= 0) state.faults.Add("QVReadString: size %d", size);
  if (target.variable != nullptr && buffer != nullptr && size > 0) {
    DecimalBuffer decimal;
    const std::u16string_view text = TextOf(target, decimal);
    CopyText(state.read_string_mode, text, buffer, size);
    length = static_cast<int32_t>(text.size());
    result = 1;
  }
  state.log.Add(QVX_OP_QVREADSTRING, ref, result, {size}, nullptr, length);
  return result;
}

QUORVEX_API int32_t QVWriteInt2(VarRef* ref, int32_t value, int32_t a, int32_t b, int32_t c,
                                int32_t d) {
  const StateLock lock;
  State& state = lock.state();
  int32_t result = 0;
  Target target = TargetOf(state, ref, "QVWriteInt2");
  if (target.variable != nullptr && (a != -1 || b != -1 || c != -1 || d != 0)) {
    state.faults.Add("QVWriteInt2: constants %d, %d, %d, %d instead of -1, -1, -1, 0", a, b, c, d);
  } else if (target.variable != nullptr) {
    Variable& variable = *target.variable;
    if (variable.kind == Kind::Array) {
      variable.SetElement(target.element, value);
      state.shrink.AfterElementOperation(variable);
    } else if (variable.kind == Kind::Int) {
      variable.integer = value;
    } else {
      DecimalBuffer decimal;
      variable.text.assign(Decimal(value, decimal));
    }
    result = 1;
  }
  state.log.Add(QVX_OP_QVWRITEINT2, ref, result, {value, a, b, c, d});
  return result;
}

}  // extern "C"

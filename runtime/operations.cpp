// The five host operations. Each checks what it is given, counts a fault for
// what a correct plug-in never passes, does its work and logs itself.
#include <algorithm>

#include "array_shrink.h"
#include "call_log.h"
#include "decimal.h"
#include "faults.h"
#include "lock.h"
#include "read_string_mode.h"
#include "ref_target.h"
#include "resolve.h"

using namespace quorvex;

namespace {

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

void CopyText(std::u16string_view text, char16_t* buffer, int32_t size) {
  size_t room = static_cast<size_t>(size);
  switch (CurrentReadStringMode()) {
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
    default: {
      size_t copied = std::min(text.size(), room - 1);
      std::copy_n(text.begin(), copied, buffer);
      buffer[copied] = u'\0';
    }
  }
}

}  // namespace

extern "C" {

QUORVEX_API int32_t DBGetVar(VarRef* ref, const char16_t* name) {
  const RuntimeLock lock;
  int32_t result = 0;
  int32_t why = QVX_NAME_SYNTAX;
  if (ref == nullptr || name == nullptr) {
    Fault("DBGetVar: null %s", ref == nullptr ? "reference" : "name");
  } else {
    result = ResolveName(name, ref, &why);
  }
  LogCall(QVX_OP_DBGETVAR, result != 0 ? ref : nullptr, result, {}, name, result != 0 ? 0 : why);
  return result;
}

QUORVEX_API int32_t QVFindVar(VarRef* ref, VarDef** def, int32_t a, int32_t b) {
  const RuntimeLock lock;
  int32_t result = 0;
  Variable* variable = VariableOf(ref, "QVFindVar");
  if (variable != nullptr && def == nullptr) Fault("QVFindVar: null definition pointer");
  if (variable != nullptr && (a != 0 || b != 1)) {
    Fault("QVFindVar: constants %d, %d instead of 0, 1", a, b);
  } else if (variable != nullptr && def != nullptr && variable->has_definition) {
    *def = &variable->def;
    result = 1;
  }
  LogCall(QVX_OP_QVFINDVAR, ref, result, {a, b});
  return result;
}

QUORVEX_API int32_t QVReadInt(VarRef* ref) {
  const RuntimeLock lock;
  int32_t result = 0;
  Target target = TargetOf(ref, "QVReadInt");
  if (target.variable != nullptr) {
    const Variable& variable = *target.variable;
    if (variable.kind == Kind::Array) {
      result = variable.Element(target.element);
      AfterElementOperation(*target.variable);
    } else if (variable.kind == Kind::Int) {
      result = variable.integer;
    }
  }
  LogCall(QVX_OP_QVREADINT, ref, result, {});
  return result;
}

QUORVEX_API int32_t QVReadString(VarRef* ref, char16_t* buffer, int32_t size) {
  const RuntimeLock lock;
  int32_t result = 0;
  int32_t length = 0;
  Target target = TargetOf(ref, "QVReadString");
  if (target.variable != nullptr && buffer == nullptr) Fault("QVReadString: null buffer");
  if (target.variable != nullptr && size <= 0) Fault("QVReadString: size %d", size);
  if (target.variable != nullptr && buffer != nullptr && size > 0) {
    DecimalBuffer decimal;
    const std::u16string_view text = TextOf(target, decimal);
    CopyText(text, buffer, size);
    length = static_cast<int32_t>(text.size());
    result = 1;
  }
  LogCall(QVX_OP_QVREADSTRING, ref, result, {size}, nullptr, length);
  return result;
}

QUORVEX_API int32_t QVWriteInt2(VarRef* ref, int32_t value, int32_t a, int32_t b, int32_t c,
                                int32_t d) {
  const RuntimeLock lock;
  int32_t result = 0;
  Target target = TargetOf(ref, "QVWriteInt2");
  if (target.variable != nullptr && (a != -1 || b != -1 || c != -1 || d != 0)) {
    Fault("QVWriteInt2: constants %d, %d, %d, %d instead of -1, -1, -1, 0", a, b, c, d);
  } else if (target.variable != nullptr) {
    Variable& variable = *target.variable;
    if (variable.kind == Kind::Array) {
      variable.SetElement(target.element, value);
      AfterElementOperation(variable);
    } else if (variable.kind == Kind::Int) {
      variable.integer = value;
    } else {
      DecimalBuffer decimal;
      variable.text.assign(Decimal(value, decimal));
    }
    result = 1;
  }
  LogCall(QVX_OP_QVWRITEINT2, ref, result, {value, a, b, c, d});
  return result;
}

}  // extern "C"

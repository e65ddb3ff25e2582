// What a VarRef addresses: a variable and one element of it. Element 0 is the
// value of a scalar variable; an array has elements 0 to its highest index.
#pragma once

#include <cstdint>

#include "host_records.h"
#include "variables.h"

namespace quorvex {

struct Target {
  Variable* variable = nullptr;  // nullptr: the reference addresses nothing
  int32_t element = 0;
};

// The variable a reference names, or nullptr after counting a fault (null
// reference, unknown number, host bytes that DBGetVar never filled).
Variable* VariableOf(const VarRef* ref, const char* op);

// The variable and element; index word <= 0: literal element, negated;
// > 0: the value of that integer variable. Counts a fault and gives no
// variable when the element lies outside the variable.
Target TargetOf(const VarRef* ref, const char* op);

}  // namespace quorvex

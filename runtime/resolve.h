// Turning a variable's name into the reference DBGetVar fills.
#pragma once

#include <cstdint>

#include "host_records.h"

namespace quorvex {

// Nonzero when the name denotes a variable (an index only on an array, an
// index variable only of integer kind); ref is filled only then, and
// otherwise *why (unless null) gets the QVX_NAME_ reason. The literal index is
// not compared with the array's highest index.
int32_t ResolveName(const char16_t* name, VarRef* ref, int32_t* why = nullptr);

}  // namespace quorvex

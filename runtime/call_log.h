// The record of every host operation a plug-in made, in order.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "quorvex_api.h"

namespace quorvex {

// Appends one operation when the log is on. ref may be null (logged as zero
// bytes); name is DBGetVar's and may be null.
void LogCall(int32_t op, const VarRef* ref, int32_t result, std::initializer_list<int32_t> args,
             const char16_t* name = nullptr);

void ResetLog();  // empty, on

}  // namespace quorvex

// The record of every host operation a plug-in made, in order.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "quorvex_api.h"

namespace quorvex {

// Appends one operation. ref may be null (logged as zero bytes); name is
// DBGetVar's and may be null.
void RecordCall(int32_t op, const VarRef* ref, int32_t result, std::initializer_list<int32_t> args,
                const char16_t* name, int32_t detail);

// Read inline, so that an operation with the log off costs no call; read and
// written under the runtime lock.
extern bool g_log_on;

inline void LogCall(int32_t op, const VarRef* ref, int32_t result,
                    std::initializer_list<int32_t> args, const char16_t* name = nullptr,
                    int32_t detail = 0) {
  if (g_log_on) RecordCall(op, ref, result, args, name, detail);
}

void ResetLog();  // empty, on

}  // namespace quorvex

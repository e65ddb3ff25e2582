// The stand-in host's one state object and the lock every exported call
// holds while it reaches it.
#include "state.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace quorvex {

void CallLog::Record(int32_t op, const VarRef* ref, int32_t result,
                     std::initializer_list<int32_t> args, const char16_t* name, int32_t detail) {
  if (static_cast<int32_t>(calls.size()) >= QVX_LOG_CAP) {
    ++dropped;
    return;
  }
  QvxCall& call = calls.emplace_back();
  call.op = op;
  call.result = result;
  call.detail = detail;
  if (ref != nullptr) std::memcpy(call.ref, ref, sizeof call.ref);
  std::copy_n(args.begin(), std::min(args.size(), std::size(call.args)), call.args);
  // A bounded copy: the name is the plug-in's, its NUL not to be trusted.
  // The unit after the copy tells a name that fits from one that goes on.
  int32_t copied = 0;
  for (; name != nullptr && copied < QVX_NAME_LOG - 1 && name[copied] != u'\0'; ++copied) {
    call.name[copied] = name[copied];
  }
  call.name_cut = copied == QVX_NAME_LOG - 1 && name[copied] != u'\0';
}

void CallLog::Clear() {
  calls.clear();
  dropped = 0;
}

// printf-style, its format checked through the declaration's attribute.
void Faults::Add(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  if (count++ > 0) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(first, sizeof first, format, args);
  va_end(args);
}

void State::Reset() {
  database.Clear();
  log.Clear();
  log.on = true;
  faults = Faults{};
  read_string_mode = QVX_READSTRING_NORMAL;
  shrink = ShrinkPlan{};
}

}  // namespace quorvex

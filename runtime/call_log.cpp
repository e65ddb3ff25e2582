#include "call_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvex {
namespace {

struct CallLog {
  int32_t dropped = 0;
  std::vector<QvxCall> calls;
};

CallLog& TheLog() {
  static CallLog log;
  return log;
}

}  // namespace

bool logOn = true;

void RecordCall(int32_t op, const VarRef* ref, int32_t result, std::initializer_list<int32_t> args,
                const char16_t* name) {
  CallLog& log = TheLog();
  if (static_cast<int32_t>(log.calls.size()) >= QVX_LOG_CAP) {
    ++log.dropped;
    return;
  }
  QvxCall call{};
  call.op = op;
  call.result = result;
  if (ref != nullptr) std::memcpy(call.ref, ref, sizeof call.ref);
  std::copy_n(args.begin(), std::min<size_t>(args.size(), 5), call.args);
  // A bounded copy: the name is the plug-in's, its NUL not to be trusted.
  for (int32_t i = 0; name != nullptr && i < QVX_NAME_LOG - 1 && name[i] != u'\0'; ++i) {
    call.name[i] = name[i];
  }
  log.calls.push_back(call);
}

void ResetLog() {
  QvxLogClear();
  QvxLogEnable(1);
}

}  // namespace quorvex

using quorvex::TheLog;

extern "C" {

QUORVEX_API void QvxLogEnable(int32_t on) {
  quorvex::logOn = on != 0;
}

QUORVEX_API void QvxLogClear(void) {
  TheLog().calls.clear();
  TheLog().dropped = 0;
}

QUORVEX_API int32_t QvxLogCount(void) {
  return static_cast<int32_t>(TheLog().calls.size());
}

QUORVEX_API int32_t QvxLogDropped(void) {
  return TheLog().dropped;
}

QUORVEX_API int32_t QvxLogGet(int32_t index, QvxCall* call) {
  const auto& calls = TheLog().calls;
  if (call == nullptr || index < 0 || index >= static_cast<int32_t>(calls.size())) return 0;
  *call = calls[static_cast<size_t>(index)];
  return 1;
}

}  // extern "C"

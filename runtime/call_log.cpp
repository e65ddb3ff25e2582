/*
 * Keeps the first QVX_LOG_CAP operations in one process-wide log, in the order recorded, and hands
 * out copies of them. RecordCall and ResetLog take no lock and rely on the caller holding it,
 * while each exported function takes it itself; the mutex is not recursive, so code that already
 * holds it must not call an export.
 */
#include "call_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lock.h"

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

bool g_log_on = true;

void RecordCall(int32_t op, const VarRef* ref, int32_t result, std::initializer_list<int32_t> args,
                const char16_t* name, int32_t detail) {
  CallLog& log = TheLog();
  // A full log keeps its oldest entries, so its size plus dropped is the number recorded since the
  // last clear.
  if (static_cast<int32_t>(log.calls.size()) >= QVX_LOG_CAP) {
    ++log.dropped;
    return;
  }
  // Value-initialized, so a null ref, unused args and the units after the name stay zero; the
  // name's NUL comes from this.
  QvxCall& call = log.calls.emplace_back();
  call.op = op;
  call.result = result;
  call.detail = detail;
  if (ref != nullptr) std::memcpy(call.ref, ref, sizeof call.ref);
  std::copy_n(args.begin(), std::min<size_t>(args.size(), 5), call.args);
  // A bounded copy: the name is the plug-in's, its NUL not to be trusted.
  for (int32_t i = 0; name != nullptr && i < QVX_NAME_LOG - 1 && name[i] != u'\0'; ++i) {
    call.name[i] = name[i];
  }
}

void ResetLog() {
  TheLog().calls.clear();
  TheLog().dropped = 0;
  g_log_on = true;
}

}  // namespace quorvex

using quorvex::TheLog;

extern "C" {

QUORVEX_API void QvxLogEnable(int32_t on) {
  const quorvex::RuntimeLock lock;
  quorvex::g_log_on = on != 0;
}

QUORVEX_API void QvxLogClear(void) {
  const quorvex::RuntimeLock lock;
  TheLog().calls.clear();
  TheLog().dropped = 0;
}

QUORVEX_API int32_t QvxLogCount(void) {
  const quorvex::RuntimeLock lock;
  return static_cast<int32_t>(TheLog().calls.size());
}

QUORVEX_API int32_t QvxLogDropped(void) {
  const quorvex::RuntimeLock lock;
  return TheLog().dropped;
}

QUORVEX_API int32_t QvxLogGet(int32_t index, QvxCall* call) {
  const quorvex::RuntimeLock lock;
  const auto& calls = TheLog().calls;
  if (call == nullptr || index < 0 || index >= static_cast<int32_t>(calls.size())) return 0;
  *call = calls[static_cast<size_t>(index)];
  return 1;
}

QUORVEX_API int32_t QvxLogCopy(int32_t first, int32_t count, QvxCall* calls) {
  const quorvex::RuntimeLock lock;
  const auto& log = TheLog().calls;
  const auto size = static_cast<int32_t>(log.size());
  // first may equal size, which copies nothing. With 10 entries, first 8 and count 5 copy 2.
  if (calls == nullptr || first < 0 || first > size || count < 0) return 0;
  const int32_t copied = std::min(count, size - first);
  std::copy_n(log.begin() + first, copied, calls);
  return copied;
}

}  // extern "C"

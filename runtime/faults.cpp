/*
 * Counts faults and keeps the message of the first one until a reset. Fault and ResetFaults need
 * the caller to hold the lock; the exports take it themselves.
 */
#include "faults.h"

#include <cstdarg>
#include <cstdio>

#include "lock.h"
#include "quorvex_api.h"

namespace quorvex {
namespace {

struct Faults {
  int32_t count = 0;
  char first[256] = "";
};

Faults& TheFaults() {
  static Faults faults;
  return faults;
}

}  // namespace

// printf-style, its format checked through the declaration's attribute.
void Fault(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  Faults& faults = TheFaults();
  // Later faults only raise the count. The first message is cut to 255 characters and its NUL.
  if (faults.count++ > 0) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(faults.first, sizeof faults.first, format, args);
  va_end(args);
}

void ResetFaults() {
  TheFaults() = Faults{};
}

}  // namespace quorvex

extern "C" {

QUORVEX_API int32_t QvxFaultCount(void) {
  const quorvex::RuntimeLock lock;
  return quorvex::TheFaults().count;
}

QUORVEX_API const char* QvxFirstFault(void) {
  const quorvex::RuntimeLock lock;
  return quorvex::TheFaults().first;
}

}  // extern "C"

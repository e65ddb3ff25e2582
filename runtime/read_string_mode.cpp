/*
 * Keeps the mode in a function-local static that QvxSetReadStringMode changes under a RuntimeLock;
 * the two functions in the quorvex namespace take no lock themselves.
 */
#include "read_string_mode.h"

#include "lock.h"
#include "quorvex_api.h"

namespace quorvex {
namespace {

int32_t& Mode() {
  static int32_t mode = QVX_READSTRING_NORMAL;
  return mode;
}

}  // namespace

int32_t CurrentReadStringMode() {
  return Mode();
}

void SetReadStringMode(int32_t mode) {
  Mode() = mode;
}

}  // namespace quorvex

extern "C" QUORVEX_API void QvxSetReadStringMode(int32_t mode) {
  const quorvex::RuntimeLock lock;
  quorvex::SetReadStringMode(mode);
}

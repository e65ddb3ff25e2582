/*
 * Creates the mutex on first use, whatever the order of static initialization.
 */
#include "lock.h"

namespace quorvex {

std::mutex& RuntimeMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace quorvex

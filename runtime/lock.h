// One lock over all of the runtime's state (variables, call log, faults and
// switches): plug-ins may call host operations from several threads at once,
// and tests drive the runtime from several threads. Every exported function
// that reaches that state holds it for the whole call; nothing inside the
// runtime takes it again.
#pragma once

#include <mutex>

namespace quorvex {

std::mutex& RuntimeMutex();

class RuntimeLock {
 public:
  RuntimeLock() : guard_(RuntimeMutex()) {}

 private:
  std::lock_guard<std::mutex> guard_;
};

}  // namespace quorvex

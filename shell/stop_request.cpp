// The flag Ctrl-C sets in an interactive session, lock-free for a signal
// handler or the console's control thread.
#include "stop_request.h"

#include <atomic>

namespace {

std::atomic<bool> g_stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

}  // namespace

void RequestStop() {
  g_stop_requested = true;
  EndWait();
}

bool StopRequested() {
  return g_stop_requested;
}

void ClearStopRequest() {
  g_stop_requested = false;
}

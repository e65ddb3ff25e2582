// The flag Ctrl-C sets in an interactive session, lock-free for a signal
// handler or the console's control thread, and the descriptor a read waits on.
#include "stop_request.h"

#include <atomic>

namespace {

std::atomic<bool> g_stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
std::atomic<int> g_waiting{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

}  // namespace

void RequestStop() {
  g_stop_requested = true;
  if (const int waiting = g_waiting; waiting >= 0) EndWait(waiting);
}

bool StopRequested() {
  return g_stop_requested;
}

void ClearStopRequest() {
  g_stop_requested = false;
}

StopEndsWait::StopEndsWait(std::FILE* file)
    : previous_(g_waiting.exchange(WaitingDescriptor(file))) {}

StopEndsWait::~StopEndsWait() {
  g_waiting = previous_;
}

// Ends a read's wait from the SIGINT handler. The handler puts /dev/null in
// place of the file's descriptor: a read() already blocked on it is
// interrupted and, restarted (SA_RESTART), finds the end of input, and one
// not yet begun finds it too, so no timing leaves the read waiting.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "stop_request.h"

namespace {

std::atomic<int> g_waiting{-1};  // the descriptor a read waits on
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

}  // namespace

// Only calls that are safe in a signal handler.
void EndWait() {
  const int waiting = g_waiting;
  if (waiting < 0) return;
  const int saved = errno;
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, waiting);
    close(null);
  }
  errno = saved;
}

StopEndsWait::StopEndsWait(std::FILE* file) : previous_(g_waiting.exchange(fileno(file))) {}

StopEndsWait::~StopEndsWait() {
  g_waiting = previous_;
}

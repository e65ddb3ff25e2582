// The thread of a time limit: asleep until a span starts, then until its
// deadline. A span that ends before it leaves the thread asleep: the next
// one's deadline is later, so that only the first Start, or one after a
// limit's length of rest, has to wake it, and a limit that never runs out
// costs a wake-up per limit's length at most.
#include "time_limit.h"

#include <utility>

TimeLimit::TimeLimit(std::chrono::milliseconds limit, std::function<void()> expired)
    : limit_(limit), expired_(std::move(expired)) {
  if (limit_.count() > 0) thread_ = std::thread([this] { Watch(); });
}

TimeLimit::~TimeLimit() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void TimeLimit::Start() {
  if (!thread_.joinable()) return;
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    ran_out_ = false;
    deadline_ = std::chrono::steady_clock::now() + limit_;
    wake = idle_;
  }
  if (wake) changed_.notify_one();
}

bool TimeLimit::Stop() {
  if (!thread_.joinable()) return true;
  const std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  return !ran_out_;
}

void TimeLimit::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!ending_) {
    const bool before = std::chrono::steady_clock::now() < deadline_;
    idle_ = ran_out_ || (!running_ && !before);
    if (idle_) {
      changed_.wait(lock);
    } else if (before) {
      changed_.wait_until(lock, deadline_);
    } else {
      ran_out_ = true;
      // Under the lock, so that Stop waits until the function is done.
      expired_();
    }
  }
}

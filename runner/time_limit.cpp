// The thread of a time limit: asleep until a span starts, then until its
// deadline or its end, whichever comes first.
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
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    ran_out_ = false;
    deadline_ = std::chrono::steady_clock::now() + limit_;
  }
  changed_.notify_one();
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
    if (!running_ || ran_out_) {
      // wait_for, not wait: the C++ runtimes the kit is promised to run with
      // (GLIBCXX 3.4.29) lack the newer wait's symbol.
      changed_.wait_for(lock, std::chrono::hours(1));
    } else if (std::chrono::steady_clock::now() < deadline_) {
      changed_.wait_until(lock, deadline_);
    } else {
      ran_out_ = true;
      // Under the lock, so that Stop waits until the function is done.
      expired_();
    }
  }
}

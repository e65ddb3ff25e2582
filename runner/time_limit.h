// A limit on how long a span of work may take, kept by a thread of its own
// that calls a function once the limit runs out, so that the work itself
// is never interrupted to look at a clock. --check's parent and its workers
// each hold one for the script that runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TimeLimit {
 public:
  // A limit of 0 is none: no thread, and Stop always gives true.
  TimeLimit(std::chrono::milliseconds limit, std::function<void()> expired);
  ~TimeLimit();
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;

  // The span starts now.
  void Start();
  // It ended: false when the limit ran out first, and expired was called
  // (it has returned by then).
  bool Stop();

 private:
  void Watch();

  const std::chrono::milliseconds limit_;
  const std::function<void()> expired_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool running_ = false;  // between Start and Stop
  bool ran_out_ = false;
  bool ending_ = false;
  bool idle_ = true;  // the thread waits for a span, not for a deadline
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

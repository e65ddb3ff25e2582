// The count line, drawn from a thread of its own so that it shows while
// the first script still runs; every write of the run goes through the
// same lock, so the line and the verdicts never mix.
#include "check_progress.h"

#include <chrono>
#include <iostream>

namespace {

// A run shorter than this shows no count: it would only flicker.
constexpr auto SHOWN_AFTER = std::chrono::seconds(1);
constexpr auto REDRAWN_EVERY = std::chrono::milliseconds(200);

}  // namespace

Progress::Progress(size_t total, bool shown) : total_(total) {
  if (shown) ticker_ = std::thread([this] { Tick(); });
}

Progress::~Progress() {
  if (!ticker_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    Clear();
  }
  wake_.notify_all();
  ticker_.join();
}

void Progress::Checked(const std::function<void()>& write) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Clear();
  write();
  ++checked_;
  if (due_) Draw();
}

// Called with the lock held.
void Progress::Draw() {
  const std::string line = "checked " + std::to_string(checked_) + " of " + std::to_string(total_);
  if (line == drawn_) return;
  Clear();
  std::cerr << line << std::flush;
  drawn_ = line;
}

// Called with the lock held: blanks over the line, the cursor left at its start.
void Progress::Clear() {
  if (drawn_.empty()) return;
  std::cerr << '\r' << std::string(drawn_.size(), ' ') << '\r' << std::flush;
  drawn_.clear();
}

void Progress::Tick() {
  const auto started = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  // done_ ends the wait at once, the redraw's period otherwise.
  while (!wake_.wait_for(lock, REDRAWN_EVERY, [this] { return done_; })) {
    due_ = std::chrono::steady_clock::now() - started >= SHOWN_AFTER;
    if (due_) Draw();
  }
}

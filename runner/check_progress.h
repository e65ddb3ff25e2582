// A --check run's count of scripts checked, for a person at a terminal: one
// line on standard error ("checked 57 of 200"), drawn once the run has
// taken about a second and rewritten in place as scripts are checked, so
// that a long run is seen to move. Shown only when asked (standard error
// is a terminal); never in a pipe or a file, whose readers get the
// verdicts alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class Progress {
 public:
  Progress(size_t total, bool shown);
  // Clears the line, so that what follows starts on a clean one.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Runs write (the run's own output) with the line cleared, then counts
  // one more script checked.
  void Checked(const std::function<void()>& write);

 private:
  void Draw();
  void Clear();
  void Tick();

  const size_t total_;
  size_t checked_ = 0;
  std::string drawn_;  // the line as it stands on the terminal, "" for none
  bool due_ = false;   // the run has taken long enough to show it
  bool done_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread ticker_;
};

// Workers in threads of their own, one script at a time each, and the runs
// handed back in order.
#include "check_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "check_frames.h"
#include "check_worker.h"
#include "child_process.h"
#include "time_limit.h"

namespace {

// A worker ends itself at a script's limit, once it has sent what the
// script gave; its parent ends one that still runs this much later (one
// stopped, or starved of a processor).
constexpr std::chrono::seconds GRACE{10};

struct Worker {
  explicit Worker(unsigned timeout)
      : limit(timeout == 0 ? std::chrono::seconds(0) : std::chrono::seconds(timeout) + GRACE,
              [this] { child.Kill(); }) {}

  ChildProcess child;
  FrameReader frames{[this](char* buffer, size_t size) { return child.Read(buffer, size); }};
  TimeLimit limit;  // last: its thread goes before the child it may end
};

class Pool {
 public:
  Pool(const std::vector<std::string>& scripts, const Workers& workers)
      : scripts_(scripts), workers_(workers), runs_(scripts.size()) {}

  void Work();
  ScriptRun Take(size_t index);

 private:
  ScriptRun Run(std::unique_ptr<Worker>& worker, const std::string& script);
  std::unique_ptr<Worker> Start(std::string& why);

  const std::vector<std::string>& scripts_;
  const Workers& workers_;
  std::atomic<size_t> next_{0};
  std::mutex starting_;  // one child starts at a time (child_process.h)
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::optional<ScriptRun>> runs_;
};

std::unique_ptr<Worker> Pool::Start(std::string& why) {
  std::vector<std::string> arguments = workers_.options;
  arguments.emplace_back(WORKER_OPTION);
  auto worker = std::make_unique<Worker>(workers_.timeout);
  const std::lock_guard<std::mutex> lock(starting_);
  if (!worker->child.Start(workers_.program, arguments, why)) return nullptr;
  return worker;
}

// The run of one script, in the worker given, or a fresh one when there is
// none; a worker that ended is gone after it.
ScriptRun Pool::Run(std::unique_ptr<Worker>& worker, const std::string& script) {
  ScriptRun run;
  std::string why;
  if (!worker) worker = Start(why);
  if (!worker) {
    run.opened = false;
    run.why = "cannot start " + workers_.program + " to run " + script + ": " + why;
    return run;
  }
  worker->limit.Start();
  worker->child.Write(Frame(frame::SCRIPT, script));
  char kind = 0;
  std::string payload;
  bool done = false;
  while (!done && !run.timed_out && worker->frames.Next(kind, payload)) {
    if (kind == frame::OUTPUT) run.output += payload;
    if (kind == frame::ERRORS || kind == frame::CRASH) run.errors += payload;
    if (kind == frame::MARKED) run.marked = true;
    if (kind == frame::CRASH) run.crashed = true;
    if (kind == frame::DONE) run.status = payload == "0" ? 0 : 1;
    if (kind == frame::NOT_OPENED) {
      run.opened = false;
      run.why = payload;
    }
    done = kind == frame::DONE || kind == frame::NOT_OPENED;
    run.timed_out = kind == frame::TIMED_OUT;
  }
  const bool in_time = worker->limit.Stop();
  if (done && in_time) return run;
  run.timed_out = run.timed_out || !in_time;
  // It ended with the script, by a crash or otherwise: its status is the
  // run's. One past the limit is ended here too, should it not end itself.
  if (run.timed_out) worker->child.Kill();
  run.status = worker->child.Wait();
  worker.reset();
  return run;
}

void Pool::Work() {
  std::unique_ptr<Worker> worker;
  for (size_t index = next_++; index < scripts_.size(); index = next_++) {
    const auto started = std::chrono::steady_clock::now();
    ScriptRun run = Run(worker, scripts_[index]);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::lock_guard<std::mutex> lock(mutex_);
    runs_[index] = std::move(run);
    done_.notify_all();
  }
}

ScriptRun Pool::Take(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return runs_[index].has_value(); });
  ScriptRun run = std::move(*runs_[index]);
  runs_[index].reset();
  return run;
}

}  // namespace

void RunScripts(const std::vector<std::string>& scripts, const Workers& workers,
                const std::function<void(size_t, const ScriptRun&)>& judge) {
  Pool pool(scripts, workers);
  const size_t count = std::clamp<size_t>(workers.jobs, 1, std::max<size_t>(scripts.size(), 1));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < count; ++i) threads.emplace_back([&pool] { pool.Work(); });
  for (size_t index = 0; index < scripts.size(); ++index) judge(index, pool.Take(index));
  for (std::thread& thread : threads) thread.join();
}

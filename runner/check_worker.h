// The worker of zelhost --check: a zelhost its parent starts, which runs the
// scripts named to it one after another, each in a fresh host, and sends
// back what each prints as it prints it, so that a crash in a plug-in call
// costs only the script it struck, with everything it printed before.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// The option that makes zelhost a worker; no user's.
constexpr const char* WORKER_OPTION = "--check-worker";

// Where a script's run goes in the worker.
struct WorkerOutput {
  std::ostream& out;
  std::ostream& err;
  // Called with the script's first line as it is read, before it runs.
  std::function<void(const std::string&)> first_line;
};

// What the program hands its worker: the host and the crash guard are its
// own, which the runner does not know.
struct WorkerHost {
  // Runs one script in a fresh host: false, with why, when it cannot be
  // opened; else failed says whether its run failed.
  std::function<bool(const std::string& script, const WorkerOutput& to, bool& failed,
                     std::string& why)>
      run;
  // From then on a crash line goes to write(context, line, length), from a
  // signal handler or exception filter, instead of to standard error.
  std::function<void(void (*write)(void*, const char*, size_t), void* context)> crash_line_to;
  unsigned timeout = 0;  // seconds a script may run, 0 for no limit
};

// Serves the scripts of its standard input until it ends; gives the exit status.
int RunCheckWorker(const WorkerHost& host);

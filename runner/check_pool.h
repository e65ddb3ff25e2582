// Runs --check's scripts in workers (check_worker.h), N at once, and hands
// each run back in the order of the scripts, so that what is printed does
// not depend on N. A worker that crashed or ran past the time limit is
// replaced by a fresh one.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ScriptRun {
  bool opened = true;
  std::string why;         // it could not be opened, or no worker could run it
  std::string output;      // its standard output
  std::string errors;      // its standard error, the crash line last if it crashed
  int status = 0;          // its exit status, as zelhost run on it alone gives it
  bool marked = false;     // its first line marks it as meant to fail
  bool crashed = false;    // the plug-in crashed in it
  bool timed_out = false;  // it ran past the limit, and was ended
  double seconds = 0;
};

struct Workers {
  std::string program;               // zelhost itself
  std::vector<std::string> options;  // --plugin and --strict as given
  unsigned jobs = 1;
  unsigned timeout = 0;  // seconds a script may run, 0 for no limit
};

// Calls judge for each script in order, on the calling thread.
void RunScripts(const std::vector<std::string>& scripts, const Workers& workers,
                const std::function<void(size_t, const ScriptRun&)>& judge);

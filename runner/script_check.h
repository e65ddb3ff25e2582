// zelhost --check: golden output for scripts. Each script runs in a fresh
// host, in a worker process (check_pool.h), and what it prints (standard output, then standard
// error, then its exit status, as the project's own tests hold them) is compared with the file
// beside it (a.zel, a.out), line ends aside; --update writes those files instead. The script is
// named by its file name alone there, and its reads are taken from its own folder, so that the file
// holds wherever the script is run from. A script whose run fails passes only when its first line
// marks it as meant to fail.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "failure_mark.h"

// Seconds a script may run by default: a script of thousands of calls takes
// well under one, so only a hang comes near, and a CI job with one is told
// which script hung in half a minute, not at its own limit with nothing said.
constexpr unsigned TIMEOUT_DEFAULT = 30;

struct CheckOptions {
  bool update = false;
  bool strict = false;
  std::string plugin;                  // as given; "" for the one beside zelhost
  unsigned jobs = 1;                   // scripts run at once
  std::string junit;                   // the JUnit XML report to write, "" for none
  bool verbose = false;                // a line for every script: its verdict and time
  bool progress = false;               // the count of scripts checked, at a terminal
  unsigned timeout = TIMEOUT_DEFAULT;  // seconds a script may run, 0 for no limit
};

// Gives the exit status: 0 when every script gave its expected output (or,
// updating, when every file was written), 1 when one did not (or a run
// failed that is not marked to), 2 when an expected file is missing or a
// script cannot be opened. What a script gave when it did not pass is left
// beside its expected file as NAME.out.new, and removed when it passes.
// A script's crash is its run's outcome, as zelhost run on it alone ends
// (status 3); so is a run past the time limit, which fails whatever its
// mark, since what it gave depends on when it was ended, and is never
// written as expected. What goes wrong outside the scripts is reported as zelhost's
// own errors. Whatever jobs is, the verdicts come in the scripts' order.
int CheckScripts(const std::vector<std::string>& scripts, const CheckOptions& options,
                 std::ostream& out);

// The comparison --check makes, for the project's tests of whole runs too:
// 0 when output holds the lines of the expected file, 1 when not (a diff on
// out, under name), 2 when there is no such file. Unless it is 0 (or
// keep_anyway), output is left in FILE.new, whose name out gets; at 0 that
// file goes.
int CompareWithExpected(const std::string& name, const std::string& expected_file,
                        const std::string& output, bool keep_anyway, std::ostream& out);
// What --update writes: the expected file, when its lines are not output's
// (the diff and then its name on out); 0, or 2 when it cannot be written.
// FILE.new goes. Crash lines are compared masked (crash_guard.h) by both.
int UpdateExpected(const std::string& expected_file, const std::string& output, std::ostream& out);

// The expected-output file of a script: its .zel replaced by .out.
std::string ExpectedFile(const std::string& script);

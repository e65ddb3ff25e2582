// zelhost --check: golden output for scripts. Each script runs in a fresh
// host, and what it prints (standard output, then standard error, then its
// exit status, as the project's own tests hold them) is compared with the
// file beside it (a.zel, a.out), line ends aside; --update writes those
// files instead. The script is named by its file name alone there, so that
// the file holds wherever the script is run from.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "plugin.h"

struct CheckOptions {
  bool update = false;
  bool strict = false;
  std::vector<std::string> commands;  // -e, at the start of each script
};

// Gives the exit status: 0 when every script gave its expected output (or,
// updating, when every file was written), 1 when one did not, 2 when an
// expected file is missing or a script cannot be opened.
// What goes wrong outside the scripts is reported as zelhost's own errors.
int CheckScripts(UserFunctions functions, const std::vector<std::string>& scripts,
                 const CheckOptions& options, std::ostream& out);

// The expected-output file of a script: its .zel replaced by .out.
std::string ExpectedFile(const std::string& script);

// Where two outputs first differ, counted from line 1, with each side's line
// ("" past its end); line 0 when they hold the same lines. CR before LF and
// a byte order mark at the start do not count.
struct LineDifference {
  size_t line = 0;
  std::string expected;
  std::string actual;
  bool expected_ended = false;
  bool actual_ended = false;
};
LineDifference FirstDifference(const std::string& expected, const std::string& actual);

// --check's report for CI dashboards: JUnit XML, one <testsuite> of a
// <testcase> per script. Whatever bytes a name or an output holds, the file
// is well-formed: text is escaped, and what XML cannot hold (control
// characters, bytes that are not UTF-8) is written as \xHH.
#pragma once

#include <string>
#include <vector>

struct JunitCase {
  std::string name;  // the script as given
  double seconds = 0;
  bool failed = false;
  std::string message;  // the verdict's first line
  std::string details;  // the rest of it: the diff, the standard error shown
  std::string output;   // what the run gave
};

// Before the scripts run: false, with why, when the file cannot be written,
// so that a wrong path costs no run and hides no verdict. The folder is
// tried with the temporary file WriteJunit writes, never the report itself,
// and an earlier report there is removed: a run that never ends leaves no
// report that CI could take for its own.
bool StartJunit(const std::string& path, std::string& why);

// For a run refused before it starts: the report an earlier run left goes,
// so that CI does not read it as this run's. A folder of that name stays.
void DropEarlierJunit(const std::string& path);

// Written whole, to a temporary file beside it renamed at the end, so that
// the report is never seen half written. False, with why, when it cannot be.
bool WriteJunit(const std::string& path, const std::vector<JunitCase>& cases, std::string& why);

// Text or an attribute's value as XML holds it.
std::string XmlText(const std::string& bytes);

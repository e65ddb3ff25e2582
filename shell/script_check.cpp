// zelhost --check and --update: runs scripts captured, compares, writes.
#include "script_check.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

#include "files.h"
#include "line_diff.h"
#include "paths.h"
#include "report.h"
#include "script_list.h"
#include "script_runner.h"
#include "session.h"

namespace {

// A Windows program writes text with CR LF, as Notepad expects.
constexpr const char* LINE_END = WINDOWS_NAMES ? "\r\n" : "\n";
// Of a run that failed, this many lines of its standard error are shown.
constexpr size_t ERROR_LINES_SHOWN = 10;

struct Captured {
  std::string output;  // as the expected files hold it
  std::string errors;  // its standard error part
  bool failed = false;
  bool marked = false;  // its first line says it is meant to fail
};

// False, with why, when the script cannot be opened.
bool RunCaptured(UserFunctions functions, const std::string& script, const CheckOptions& options,
                 Captured& run, std::string& why) {
  std::ostringstream out;
  std::ostringstream err;
  Session session(functions, out);
  ScriptRunner runner(session, out, err);
  runner.Strict(options.strict);
  // A read error is in the output compared, as zelhost run on the script says it.
  if (!runner.RunFile(script, FileName(script), why)) return false;
  std::string first = runner.first_line();
  while (!first.empty() && (first.back() == ' ' || first.back() == '\t')) first.pop_back();
  run.failed = runner.bad() != 0;
  run.marked = first == FAILURE_MARK;
  run.errors = err.str();
  run.output = out.str() + "--- standard error\n" + run.errors + "--- exit status " +
               (run.failed ? "1" : "0") + "\n";
  return true;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) return false;
  std::string lines;
  for (const char c : text) c == '\n' ? lines += LINE_END : lines += c;
  const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
  return std::fclose(file) == 0 && written;
}

// What a run that does not pass gave, beside its expected file, for diff,
// a merge tool or --update to follow.
std::string KeepGot(const std::string& expected_file, const std::string& output) {
  const std::string got = expected_file + ".new";
  if (WriteWhole(got, output)) return "what it gave is in " + got;
  return "cannot write " + got + ": " + std::strerror(errno);
}

// "" when the run's verdict is the one its mark says it is meant to give.
std::string WrongVerdict(const Captured& run) {
  const std::string mark = std::string(" (") + FAILURE_MARK + ")";
  if (run.failed && !run.marked)
    return "its run failed, and its first line does not mark it as meant to fail" + mark;
  if (!run.failed && run.marked)
    return "its first line marks it as meant to fail" + mark + ", but its run did not fail";
  return "";
}

// The first lines of the run's standard error, which say why it failed.
void ShowErrors(std::ostream& out, const std::string& errors) {
  std::istringstream lines(errors);
  std::string line;
  size_t shown = 0;
  while (std::getline(lines, line)) {
    if (shown++ < ERROR_LINES_SHOWN) out << "  " << line << "\n";
  }
  if (shown > ERROR_LINES_SHOWN) out << "  ... " << shown - ERROR_LINES_SHOWN << " more\n";
}

int UpdateOne(const std::string& script, const Captured& run, std::ostream& out) {
  const std::string expected_file = ExpectedFile(script);
  if (const std::string wrong = WrongVerdict(run); !wrong.empty()) {
    Report(script + ": " + wrong + "; " + expected_file + " is not written, " +
           KeepGot(expected_file, run.output));
    ShowErrors(std::cerr, run.errors);
    return 1;
  }
  return UpdateExpected(expected_file, run.output, out);
}

int CheckOne(const std::string& script, const Captured& run, std::ostream& out) {
  const std::string wrong = WrongVerdict(run);
  if (!wrong.empty()) {
    out << script << ": " << wrong << (run.errors.empty() ? "\n" : "; its standard error:\n");
    ShowErrors(out, run.errors);
  }
  const int held =
      CompareWithExpected(script, ExpectedFile(script), run.output, !wrong.empty(), out);
  return std::max(held, wrong.empty() ? 0 : 1);
}

// One script: 0 as expected (or written), 1 not, 2 no script or no file.
int CheckOne(UserFunctions functions, const std::string& script, const CheckOptions& options,
             std::ostream& out) {
  Captured run;
  std::string why;
  if (!RunCaptured(functions, script, options, run, why)) {
    Report(why);
    return 2;
  }
  return options.update ? UpdateOne(script, run, out) : CheckOne(script, run, out);
}

}  // namespace

bool ReadWhole(const std::string& path, std::string& text) {
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return false;
  char buffer[8192];
  for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

int CompareWithExpected(const std::string& name, const std::string& expected_file,
                        const std::string& output, bool keep_anyway, std::ostream& out) {
  std::string expected;
  if (!ReadWhole(expected_file, expected)) {
    Report("no expected output " + expected_file + " for " + name +
           " (zelhost --update writes it); " + KeepGot(expected_file, output));
    return 2;
  }
  const std::string diff = UnifiedDiff(expected, output, expected_file, expected_file + ".new");
  if (diff.empty() && !keep_anyway) {
    RemoveFile(expected_file + ".new");
    return 0;
  }
  if (!diff.empty()) out << name << ": its output differs from " << expected_file << ":\n" << diff;
  out << name << ": " << KeepGot(expected_file, output) << "\n";
  return diff.empty() ? 0 : 1;
}

int UpdateExpected(const std::string& expected_file, const std::string& output, std::ostream& out) {
  RemoveFile(expected_file + ".new");
  std::string expected;
  if (ReadWhole(expected_file, expected) && UnifiedDiff(expected, output, "", "").empty()) return 0;
  if (WriteWhole(expected_file, output)) {
    out << "wrote " << expected_file << "\n";
    return 0;
  }
  Report("cannot write " + expected_file + ": " + std::strerror(errno));
  return 2;
}

std::string ExpectedFile(const std::string& script) {
  const size_t dot = script.size() >= 4 ? script.size() - 4 : std::string::npos;
  const bool zel =
      dot != std::string::npos && NameMatches(".zel", script.substr(dot), WINDOWS_NAMES);
  return (zel ? script.substr(0, dot) : script) + ".out";
}

int CheckScripts(UserFunctions functions, const std::vector<std::string>& scripts,
                 const CheckOptions& options, std::ostream& out) {
  long as_expected = 0;
  int status = 0;
  for (const std::string& script : scripts) {
    const int one = CheckOne(functions, script, options, out);
    if (one == 0) ++as_expected;
    status = std::max(status, one);
    out << std::flush;
  }
  if (options.update) {
    out << "expected output of " << as_expected << " of " << scripts.size()
        << " scripts up to date\n";
  } else {
    out << as_expected << " of " << scripts.size() << " scripts gave their expected output\n";
  }
  return status;
}

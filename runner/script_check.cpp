// zelhost --check and --update: runs scripts in workers, compares, writes.
#include "script_check.h"

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "check_pool.h"
#include "check_progress.h"
#include "child_process.h"
#include "crash_line.h"
#include "files.h"
#include "junit_report.h"
#include "line_diff.h"
#include "report.h"
#include "script_list.h"

namespace {

// Of a run that failed, this many lines of its standard error are shown.
constexpr size_t ERROR_LINES_SHOWN = 10;

struct Captured {
  std::string output;  // as the expected files hold it
  std::string errors;  // its standard error part
  bool failed = false;
  bool marked = false;    // its first line says it is meant to fail
  std::string timed_out;  // how long it ran before it was ended, "" if it ended
};

// What a verdict prints: on standard output, and zelhost's own reports.
struct Shown {
  std::ostringstream out;
  std::ostringstream err;
};

// A run past the limit never exited: what it gave ends with how long it ran.
Captured Capture(const ScriptRun& run, unsigned timeout) {
  Captured captured;
  captured.failed = run.status != 0 || run.timed_out;
  captured.marked = run.marked;
  captured.errors = run.errors;
  if (run.timed_out) captured.timed_out = "timed out after " + std::to_string(timeout) + " s";
  const std::string end =
      run.timed_out ? captured.timed_out : "exit status " + std::to_string(run.status);
  captured.output = run.output + "--- standard error\n" + run.errors + "--- " + end + "\n";
  return captured;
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
  if (!run.timed_out.empty()) return run.timed_out + " (--timeout)";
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

// Both sides as they are compared.
std::string Differences(const std::string& expected, const std::string& output,
                        const std::string& expected_file) {
  return UnifiedDiff(MaskedCrashLines(expected), MaskedCrashLines(output), expected_file,
                     expected_file + ".new");
}

// keep_anyway: the run's verdict is already wrong, so --update would not
// write the file either, and is not offered.
int Compare(const std::string& name, const std::string& expected_file, const std::string& output,
            bool keep_anyway, std::ostream& out, std::ostream& err) {
  std::string expected;
  if (!ReadWhole(expected_file, expected)) {
    const std::string update = keep_anyway ? "" : " (zelhost --update writes it)";
    err << ReportLine("no expected output " + expected_file + " for " + name + update + "; " +
                      KeepGot(expected_file, output));
    return 2;
  }
  const std::string diff = Differences(expected, output, expected_file);
  if (diff.empty() && !keep_anyway) {
    RemoveFile(expected_file + ".new");
    return 0;
  }
  if (!diff.empty()) out << name << ": its output differs from " << expected_file << ":\n" << diff;
  out << name << ": " << KeepGot(expected_file, output) << "\n";
  return diff.empty() ? 0 : 1;
}

int Update(const std::string& expected_file, const std::string& output, std::ostream& out,
           std::ostream& err) {
  RemoveFile(expected_file + ".new");
  std::string expected;
  const bool existed = ReadWhole(expected_file, expected);
  const std::string diff = existed ? Differences(expected, output, expected_file) : "";
  if (existed && diff.empty()) return 0;
  if (WriteWhole(expected_file, output)) {
    out << diff << "wrote " << expected_file << "\n";
    return 0;
  }
  err << ReportLine("cannot write " + expected_file + ": " + std::strerror(errno));
  return 2;
}

int UpdateOne(const std::string& script, const Captured& run, Shown& shown) {
  const std::string expected_file = ExpectedFile(script);
  if (const std::string wrong = WrongVerdict(run); !wrong.empty()) {
    shown.err << ReportLine(script + ": " + wrong + "; " + expected_file + " is not written, " +
                            KeepGot(expected_file, run.output));
    ShowErrors(shown.err, run.errors);
    return 1;
  }
  return Update(expected_file, run.output, shown.out, shown.err);
}

int CheckOne(const std::string& script, const Captured& run, Shown& shown) {
  const std::string wrong = WrongVerdict(run);
  if (!wrong.empty()) {
    shown.out << script << ": " << wrong << (run.errors.empty() ? "\n" : "; its standard error:\n");
    ShowErrors(shown.out, run.errors);
  }
  // Cut short where the limit struck, its output is no one's to compare.
  if (!run.timed_out.empty()) {
    shown.out << script << ": " << KeepGot(ExpectedFile(script), run.output) << "\n";
    return 1;
  }
  const int held =
      Compare(script, ExpectedFile(script), run.output, !wrong.empty(), shown.out, shown.err);
  return std::max(held, wrong.empty() ? 0 : 1);
}

// The report's case: a verdict's first line is its message, the rest (the
// diff, the standard error shown) its text.
JunitCase Case(const std::string& script, const ScriptRun& run, const Captured& captured,
               int status, const Shown& shown) {
  JunitCase entry{script, run.seconds, status != 0, "", "", captured.output};
  if (!entry.failed) return entry;
  const std::string verdict = shown.out.str() + shown.err.str();
  const size_t end = verdict.find('\n');
  entry.message = verdict.substr(0, end);
  entry.details = end == std::string::npos ? "" : verdict.substr(end + 1);
  return entry;
}

// One script's status, what it gave and what its verdict prints.
int Judge(const std::string& script, const ScriptRun& run, const CheckOptions& options,
          Captured& captured, Shown& shown) {
  if (!run.opened) {
    shown.err << ReportLine(run.why);
    return 2;
  }
  captured = Capture(run, options.timeout);
  return options.update ? UpdateOne(script, captured, shown) : CheckOne(script, captured, shown);
}

// A script's verdict in a word, as -v names it.
enum class Verdict { Passed, Marked, Failed, Crashed, TimedOut };

const char* Word(Verdict verdict) {
  switch (verdict) {
    case Verdict::Passed:
      return "passed";
    case Verdict::Marked:
      return "marked";
    case Verdict::Crashed:
      return "crashed";
    case Verdict::TimedOut:
      return "timed out";
    case Verdict::Failed:
      break;
  }
  return "failed";
}

// A marked script that gave its recorded failure passed as marked; one that
// did not pass is named for what ended its run, a crash it was not marked
// for before the rest.
Verdict VerdictOf(const ScriptRun& run, int status) {
  if (status == 0) return run.marked ? Verdict::Marked : Verdict::Passed;
  if (run.timed_out) return Verdict::TimedOut;
  if (run.crashed && !run.marked) return Verdict::Crashed;
  return Verdict::Failed;
}

// "sub/s.zel: passed (0.02 s)": the time last, so that a reader (or a
// test) comparing runs can leave it aside.
std::string VerboseLine(const std::string& script, const ScriptRun& run, int status) {
  std::ostringstream line;
  line << script << ": " << Word(VerdictOf(run, status)) << " (" << std::fixed
       << std::setprecision(2) << run.seconds << " s)\n";
  return line.str();
}

std::vector<std::string> WorkerOptions(const CheckOptions& options) {
  std::vector<std::string> given;
  if (!options.plugin.empty()) given = {"--plugin", options.plugin};
  if (options.strict) given.emplace_back("--strict");
  given.insert(given.end(), {"--timeout", std::to_string(options.timeout)});
  return given;
}

}  // namespace

int CompareWithExpected(const std::string& name, const std::string& expected_file,
                        const std::string& output, bool keep_anyway, std::ostream& out) {
  std::ostringstream err;
  const int status = Compare(name, expected_file, output, keep_anyway, out, err);
  out << std::flush;
  std::cerr << err.str();
  return status;
}

int UpdateExpected(const std::string& expected_file, const std::string& output, std::ostream& out) {
  std::ostringstream err;
  const int status = Update(expected_file, output, out, err);
  out << std::flush;
  std::cerr << err.str();
  return status;
}

std::string ExpectedFile(const std::string& script) {
  const size_t dot = script.size() >= 4 ? script.size() - 4 : std::string::npos;
  const bool zel =
      dot != std::string::npos && NameMatches(".zel", script.substr(dot), WINDOWS_NAMES);
  return (zel ? script.substr(0, dot) : script) + ".out";
}

int CheckScripts(const std::vector<std::string>& scripts, const CheckOptions& options,
                 std::ostream& out) {
  std::string why;
  if (!options.junit.empty() && !StartJunit(options.junit, why)) {
    Report("cannot write " + options.junit + ": " + why);
    return 2;
  }
  long as_expected = 0;
  int status = 0;
  std::vector<JunitCase> cases;
  const Workers workers{OwnProgram(), WorkerOptions(options), options.jobs, options.timeout};
  {
    // Gone, and its line with it, before the summary.
    Progress progress(scripts.size(), options.progress);
    RunScripts(scripts, workers, [&](size_t index, const ScriptRun& run) {
      const std::string& script = scripts[index];
      Shown shown;
      Captured captured;
      const int one = Judge(script, run, options, captured, shown);
      if (one == 0) ++as_expected;
      status = std::max(status, one);
      progress.Checked([&] {
        if (options.verbose) out << VerboseLine(script, run, one);
        out << shown.out.str() << std::flush;
        std::cerr << shown.err.str() << std::flush;
      });
      if (!options.junit.empty()) cases.push_back(Case(script, run, captured, one, shown));
    });
  }
  if (options.update) {
    // Up to date alone would leave a refused script's stale .out unsaid.
    const size_t not_written = scripts.size() - static_cast<size_t>(as_expected);
    out << "expected output of " << as_expected << " of " << scripts.size() << " scripts up to date"
        << (not_written == 0 ? "" : ", " + std::to_string(not_written) + " not written") << "\n";
  } else {
    out << as_expected << " of " << scripts.size() << " scripts gave their expected output\n";
  }
  out << std::flush;
  if (!options.junit.empty() && !WriteJunit(options.junit, cases, why)) {
    Report("cannot write " + options.junit + ": " + why);
    status = 2;
  }
  return status;
}

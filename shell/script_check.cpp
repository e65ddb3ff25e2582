// zelhost --check and --update: runs scripts captured, compares, writes.
#include "script_check.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "files.h"
#include "report.h"
#include "script_runner.h"
#include "session.h"

namespace {

// A Windows program writes text with CR LF, as Notepad expects.
constexpr const char* LINE_END = WINDOWS_NAMES ? "\r\n" : "\n";

std::string FileName(const std::string& path) {
  const size_t cut = path.find_last_of(PATH_SEPARATORS);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The script's output as the project's expected files hold it; false, with
// why, when it cannot be opened.
bool RunCaptured(UserFunctions functions, const std::string& script, const CheckOptions& options,
                 std::string& output, std::string& why) {
  std::ostringstream out;
  std::ostringstream err;
  Session session(functions, out);
  ScriptRunner runner(session, out, err);
  runner.Strict(options.strict);
  runner.Prelude(options.commands);
  // A read error is in the output compared, as zelhost run on the script says it.
  if (!runner.RunFile(script, FileName(script), why)) return false;
  output = out.str() + "--- standard error\n" + err.str() + "--- exit status " +
           (runner.bad() == 0 ? "0" : "1") + "\n";
  return true;
}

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

bool WriteWhole(const std::string& path, const std::string& text) {
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) return false;
  std::string lines;
  for (const char c : text) c == '\n' ? lines += LINE_END : lines += c;
  const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
  return std::fclose(file) == 0 && written;
}

std::vector<std::string> Lines(std::string_view text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.remove_prefix(3);
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

void ReportDifference(std::ostream& out, const std::string& script,
                      const LineDifference& difference) {
  out << script << ": its output differs from " << ExpectedFile(script) << " at line "
      << difference.line << ":\n";
  out << "  expected: " << (difference.expected_ended ? "(its end)" : difference.expected) << "\n";
  out << "  got:      " << (difference.actual_ended ? "(its end)" : difference.actual) << "\n";
}

// One script: 0 as expected (or written), 1 not, 2 no script or no file.
int CheckOne(UserFunctions functions, const std::string& script, const CheckOptions& options,
             std::ostream& out) {
  std::string actual;
  std::string why;
  if (!RunCaptured(functions, script, options, actual, why)) {
    Report(why);
    return 2;
  }
  const std::string expected_file = ExpectedFile(script);
  std::string expected;
  const bool have = ReadWhole(expected_file, expected);
  if (options.update) {
    if (have && FirstDifference(expected, actual).line == 0) return 0;
    if (WriteWhole(expected_file, actual)) {
      out << "wrote " << expected_file << "\n";
      return 0;
    }
    Report("cannot write " + expected_file + ": " + std::strerror(errno));
    return 2;
  }
  if (!have) {
    Report("no expected output " + expected_file + " for " + script +
           " (zelhost --update writes it)");
    return 2;
  }
  const LineDifference difference = FirstDifference(expected, actual);
  if (difference.line == 0) return 0;
  ReportDifference(out, script, difference);
  return 1;
}

}  // namespace

std::string ExpectedFile(const std::string& script) {
  const size_t dot = script.size() >= 4 ? script.size() - 4 : std::string::npos;
  const bool zel =
      dot != std::string::npos && (script.compare(dot, 4, ".zel") == 0 ||
                                   (WINDOWS_NAMES && script.compare(dot, 4, ".ZEL") == 0));
  return (zel ? script.substr(0, dot) : script) + ".out";
}

LineDifference FirstDifference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(actual);
  LineDifference difference;
  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    difference.expected_ended = i >= want.size();
    difference.actual_ended = i >= got.size();
    if (!difference.expected_ended && !difference.actual_ended && want[i] == got[i]) continue;
    difference.line = i + 1;
    if (!difference.expected_ended) difference.expected = want[i];
    if (!difference.actual_ended) difference.actual = got[i];
    return difference;
  }
  return {};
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

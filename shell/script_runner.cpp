// Feeds a script's lines to the session and reports each bad one.
#include "script_runner.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include "byte_order_mark.h"
#include "command_parser.h"
#include "files.h"
#include "paths.h"
#include "stop_request.h"
#include "text_format.h"
#include "utf.h"

namespace {

// A read in a read in a read ... stops here, as a file that reads itself would.
constexpr int READ_DEPTH_MAX = 16;

// Commands after "> ", comments and blank lines as they are; a very long
// line only begins, since the echo is for reading.
void Echo(std::ostream& out, std::string_view line, const ParseResult& parsed) {
  constexpr size_t ECHO_MAX = 500;
  const bool quiet = parsed.error.empty() && std::holds_alternative<Nothing>(parsed.command);
  out << (quiet ? "" : "> ") << CleanBytes(line.substr(0, ECHO_MAX));
  if (line.size() > ECHO_MAX) out << "... (" << line.size() << " bytes)";
  out << "\n";
}

// A script saved in another encoding fails where it first leaves UTF-8,
// with what mends it.
std::string NotUtf8(std::string_view line) {
  const BadByte bad = FindBadUtf8(line);
  if (bad.offset == std::string_view::npos) return "";
  return "byte " + CleanBytes(line.substr(bad.offset, 1)) + " at column " +
         std::to_string(bad.column) + " is not UTF-8: save the script as UTF-8";
}

// "UTF-16 LE" or "UTF-16 BE" for a line saved so without a mark, as some
// tools save: every second byte zero, as it is for text in ASCII.
std::string_view Utf16Unmarked(std::string_view line) {
  const auto zero_from = [line](size_t first) {
    for (size_t i = first; i < line.size(); i += 2) {
      if (line[i] != '\0') return false;
    }
    return true;
  };
  if (line.size() < 2) return {};
  if (line[0] != '\0' && zero_from(1)) return "UTF-16 LE";
  if (line[1] != '\0' && zero_from(0)) return "UTF-16 BE";
  return {};
}

// A file saved as UTF-16, with its mark or without, is named so at its
// first line, and read no further: each of its lines would fail, with
// nothing the message adds.
std::string SavedAsUtf16(std::string_view first_line) {
  std::string_view encoding = Utf16Marked(first_line);
  if (encoding.empty()) encoding = Utf16Unmarked(first_line);
  if (encoding.empty()) return "";
  return "the file is saved as " + std::string(encoding) + ", not UTF-8: save it as UTF-8";
}

std::vector<std::string> Messages(const std::string& error) {
  if (error.empty()) return {};
  return {error};
}

// A folder opens on Linux and fails only when read, but not on Windows: it
// is refused here, the same in both builds.
std::FILE* OpenScript(const std::string& path, const std::string& shown, std::string& why) {
  errno = 0;
  const bool folder = IsFolder(path);
  if (folder) errno = EISDIR;
  std::FILE* opened = folder ? nullptr : OpenFile(path, "rb");
  if (opened == nullptr) why = "cannot open " + shown + ": " + std::strerror(errno);
  return opened;
}

enum class ScriptRead { Whole, CannotOpen, CannotRead };

// The one place a script's lines are read, for a script and for read: opens
// the file at path (standard input is open already), gives its lines to run
// and closes it; why says what failed, naming the file as shown. A read's
// wait for its next line ends with a stop request (stoppable).
ScriptRead ReadScript(const std::string& path, const std::string& shown, std::FILE* standard_input,
                      bool stoppable, const std::function<void(LineSource&)>& run,
                      std::string& why) {
  std::FILE* lines = standard_input != nullptr ? standard_input : OpenScript(path, shown, why);
  if (lines == nullptr) return ScriptRead::CannotOpen;
  LineReader reader(lines);
  if (stoppable) {
    const StopEndsWait wait(lines);
    run(reader);
  } else {
    run(reader);
  }
  const bool whole = std::ferror(lines) == 0;
  if (lines != standard_input) std::fclose(lines);
  if (whole) return ScriptRead::Whole;
  why = "cannot read " + shown;
  return ScriptRead::CannotRead;
}

}  // namespace

void ScriptRunner::Run(LineSource& reader, const std::string& name, ScriptStyle style,
                       const std::string& folder) {
  session_.Start();
  quit_ = false;
  expectations_ = 0;
  failed_ = 0;
  strict_failed_ = 0;
  if (style.heading) out_ << "== " << name << "\n";
  if (!prelude_.empty()) {
    StringLines prelude(prelude_);
    Lines(prelude, {"-e", "", 0}, {});
  }
  // A quit among the -e commands ends them, never the script after them.
  quit_ = false;
  const long long bad_before = bad_;
  Lines(reader, {name, folder, 0}, style);
  if (style.forgiven) bad_ = bad_before;
  if (style.heading) out_ << "\n";
  out_ << std::flush;
  std::string summary;
  if (failed_ > 0) {
    summary =
        std::to_string(failed_) + " of " + std::to_string(expectations_) + " expectations failed";
  }
  if (strict_failed_ > 0) {
    summary += (summary.empty() ? "" : "; ") + std::to_string(strict_failed_) +
               (strict_failed_ == 1 ? " line" : " lines") + " failed under --strict";
  }
  if (!summary.empty()) err_ << name << ": " << summary << std::endl;
}

bool ScriptRunner::RunFile(const std::string& file, const std::string& name, std::string& why) {
  std::FILE* standard_input = file == "-" ? stdin : nullptr;
  auto run = [&](LineSource& lines) { Run(lines, name, {}, FolderOf(file)); };
  const ScriptRead read = ReadScript(file, file, standard_input, false, run, why);
  if (read == ScriptRead::CannotRead) {
    ++bad_;
    err_ << "zelhost: cannot read " << name << std::endl;
  }
  return read != ScriptRead::CannotOpen;
}

// Gives the number of the last line run. Ctrl-C in an interactive session
// stops a read at once, or after the line that runs (one read after Ctrl-C
// does not run); the session's own lines go on.
long ScriptRunner::Lines(LineSource& reader, const Place& place, ScriptStyle style) {
  const int depth = place.depth;
  std::string line;
  bool too_long = false;
  long number = 0;
  while (!quit_) {
    if (depth == 0) ClearStopRequest();
    if (depth > 0 && StopRequested()) break;
    if (!reader.Next(line, too_long)) break;
    if (depth > 0 && StopRequested()) break;
    ++number;
    if (depth == 0 && number == 1 && first_line_seen_) first_line_seen_(line);
    const std::string where = place.name + ":" + std::to_string(number);
    if (const std::string utf16 = number == 1 ? SavedAsUtf16(line) : ""; !utf16.empty()) {
      ++bad_;
      err_ << where << ": " << utf16 << std::endl;
      break;
    }
    const std::vector<std::string> errors =
        too_long ? std::vector<std::string>{"line longer than " + std::to_string(SCRIPT_LINE_MAX) +
                                            " bytes"}
                 : RunLine(line, where, place, style);
    out_ << std::flush;
    if (!errors.empty()) ++bad_;
    for (const std::string& error : errors) err_ << where << ": " << error << std::endl;
  }
  return number;
}

// What went wrong with a line, one message each: under --strict a line that
// otherwise ran fails by every note it printed.
std::vector<std::string> ScriptRunner::RunLine(const std::string& line, const std::string& where,
                                               const Place& place, ScriptStyle style) {
  const ParseResult parsed = ParseLine(line);
  if (style.echo) Echo(out_, line, parsed);
  if (std::string error = NotUtf8(line); !error.empty()) return {error};
  if (!parsed.error.empty()) return {parsed.error};
  if (const auto* read = std::get_if<Read>(&parsed.command)) {
    out_.flush();  // all before the read is out, should its file never open or end
    return Messages(ReadFile(read->file, place));
  }
  session_.At(where);
  const std::string error = session_.Run(parsed.command);
  quit_ = std::holds_alternative<Quit>(parsed.command);
  if (std::holds_alternative<Expectation>(parsed.command)) {
    ++expectations_;
    if (!error.empty()) ++failed_;
  }
  if (!error.empty() || !strict_ || session_.notes().empty()) return Messages(error);
  ++strict_failed_;
  std::vector<std::string> errors;
  for (const std::string& note : session_.notes()) errors.push_back("--strict: " + note);
  return errors;
}

// Another file's lines in this host, echoed as a file's are; its bad lines
// are reported with its name as the read line gives it. A relative name is
// taken from the folder of the file that reads it, so that a script finds
// the files beside it wherever it is run from.
std::string ScriptRunner::ReadFile(const std::string& file, const Place& from) {
  if (from.depth == READ_DEPTH_MAX) {
    return "read goes deeper than " + std::to_string(READ_DEPTH_MAX) + " files";
  }
  const std::string path = PathFrom(from.folder, file);
  const Place place{file, FolderOf(path), from.depth + 1};
  long ran = 0;
  auto run = [&](LineSource& lines) { ran = Lines(lines, place, {}); };
  std::string why;
  const ScriptRead read = ReadScript(path, file, nullptr, true, run, why);
  if (read != ScriptRead::CannotOpen && StopRequested()) {
    return "read " + file + " stopped by Ctrl-C " +
           (ran == 0 ? "before its first line" : "after line " + std::to_string(ran));
  }
  return read == ScriptRead::Whole ? "" : why;
}

#include "script_runner.h"

#include <cerrno>
#include <cstring>

#include "command_parser.h"
#include "files.h"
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

}  // namespace

// A folder opens on Linux and fails only when read, but not on Windows: it
// is refused here, the same in both builds.
std::FILE* OpenScript(const std::string& file, std::string& why) {
  errno = 0;
  const bool folder = IsFolder(file);
  if (folder) errno = EISDIR;
  std::FILE* opened = folder ? nullptr : OpenFile(file, "rb");
  if (opened == nullptr) why = "cannot open " + file + ": " + std::strerror(errno);
  return opened;
}

void ScriptRunner::Run(LineSource& reader, const std::string& name, ScriptStyle style) {
  session_.Start();
  expectations_ = 0;
  failed_ = 0;
  if (style.echo) out_ << "== " << name << "\n";
  if (!prelude_.empty()) {
    StringLines prelude(prelude_);
    Lines(prelude, "-e", {style.echo}, 0);
  }
  if (!quit_) Lines(reader, name, style, 0);
  if (style.echo) out_ << "\n";
  out_ << std::flush;
  if (failed_ > 0) {
    err_ << name << ": " << failed_ << " of " << expectations_ << " expectations failed"
         << std::endl;
  }
}

void ScriptRunner::Lines(LineSource& reader, const std::string& name, ScriptStyle style,
                         int depth) {
  std::string line;
  bool too_long = false;
  for (long number = 1; !quit_; ++number) {
    if (!reader.Next(line, too_long)) break;
    const std::string where = name + ":" + std::to_string(number);
    const std::string error = too_long
                                  ? "line longer than " + std::to_string(SCRIPT_LINE_MAX) + " bytes"
                                  : RunLine(line, where, style, depth);
    out_ << std::flush;
    if (!error.empty()) {
      ++bad_;
      err_ << where << ": " << error << std::endl;
    }
  }
}

std::string ScriptRunner::RunLine(const std::string& line, const std::string& where,
                                  ScriptStyle style, int depth) {
  const ParseResult parsed = ParseLine(line);
  if (style.echo) Echo(out_, line, parsed);
  if (std::string error = NotUtf8(line); !error.empty()) return error;
  if (!parsed.error.empty()) return parsed.error;
  if (const auto* read = std::get_if<Read>(&parsed.command)) return ReadFile(read->file, depth);
  session_.At(where);
  std::string error = session_.Run(parsed.command);
  quit_ = std::holds_alternative<Quit>(parsed.command);
  if (std::holds_alternative<Expectation>(parsed.command)) {
    ++expectations_;
    if (!error.empty()) ++failed_;
  }
  return error;
}

// Another file's lines in this host, echoed as a file's are; its bad lines
// are reported with its own name.
std::string ScriptRunner::ReadFile(const std::string& file, int depth) {
  if (depth == READ_DEPTH_MAX) {
    return "read goes deeper than " + std::to_string(READ_DEPTH_MAX) + " files";
  }
  std::string why;
  std::FILE* opened = OpenScript(file, why);
  if (opened == nullptr) return why;
  LineReader reader(opened);
  Lines(reader, file, {}, depth + 1);
  const bool failed = std::ferror(opened) != 0;
  std::fclose(opened);
  return failed ? "cannot read " + file : "";
}

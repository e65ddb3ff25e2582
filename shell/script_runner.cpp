#include "script_runner.h"

#include "command_parser.h"
#include "text_format.h"
#include "utf.h"

namespace {

// Commands after "> ", comments and blank lines as they are; a very long
// line only begins, since the echo is for reading.
void Echo(std::ostream& out, std::string_view line, const ParseResult& parsed) {
  constexpr size_t kEchoMax = 500;
  const bool quiet = parsed.error.empty() && std::holds_alternative<Nothing>(parsed.command);
  out << (quiet ? "" : "> ") << CleanBytes(line.substr(0, kEchoMax));
  if (line.size() > kEchoMax) out << "... (" << line.size() << " bytes)";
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

ScriptOutcome RunScript(Session& session, LineSource& reader, const std::string& name,
                        ScriptStyle style, std::ostream& out, std::ostream& err) {
  session.Start();
  if (style.echo) out << "== " << name << "\n";
  ScriptOutcome outcome;
  std::string line;
  bool too_long = false;
  for (long number = 1;; ++number) {
    if (!reader.Next(line, too_long)) break;
    std::string error;
    if (too_long) {
      error = "line longer than " + std::to_string(kLineMax) + " bytes";
    } else {
      const ParseResult parsed = ParseLine(line);
      if (style.echo) Echo(out, line, parsed);
      session.At(name + ":" + std::to_string(number));
      error = NotUtf8(line);
      if (error.empty()) {
        error = parsed.error.empty() ? session.Run(parsed.command) : parsed.error;
        outcome.quit = std::holds_alternative<Quit>(parsed.command);
      }
    }
    out << std::flush;
    if (!error.empty()) {
      ++outcome.bad;
      err << name << ":" << number << ": " << error << std::endl;
    }
    if (outcome.quit) break;
  }
  if (style.echo) out << "\n";
  return outcome;
}

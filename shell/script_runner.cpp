#include "script_runner.h"

#include "command_parser.h"
#include "text_format.h"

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
      error = parsed.error.empty() ? session.Run(parsed.command) : parsed.error;
      outcome.quit = std::holds_alternative<Quit>(parsed.command);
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

// Turns one line of a script into a command, or into a message saying what
// is wrong with it. Pure: no state, no host, no output; any bytes are safe.
// The same table of commands gives the parser of each command word and the
// help for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command.h"

struct ParseResult {
  Command command;
  std::string error;  // empty when the line parsed
};

ParseResult ParseLine(std::string_view line);

// One line of help: a command as it is written, and what it does.
struct HelpLine {
  std::string_view usage;
  std::string_view what;
};

// The help of one command word, or of every command for "" (empty for a
// word that is no command).
std::vector<HelpLine> HelpFor(std::string_view word);

// help notes: the notes' own list, which is no command's.
constexpr std::string_view HELP_NOTES = "notes";

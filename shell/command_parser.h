// Turns one line of a script into a command, or into a message saying what
// is wrong with it. Pure: no state, no host, no output; any bytes are safe.
#pragma once

#include <string>
#include <string_view>

#include "command.h"

struct ParseResult {
  Command command;
  std::string error;  // empty when the line parsed
};

ParseResult ParseLine(std::string_view line);

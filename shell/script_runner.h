// Runs a script through a session: one command per line, a message
// "NAME:LINE: what is wrong" for each bad line, and on to the next.
#pragma once

#include <ostream>
#include <string>

#include "line_reader.h"
#include "session.h"

struct ScriptStyle {
  bool echo = true;  // print the script's lines, commands after "> "
};

struct ScriptOutcome {
  long long bad = 0;  // lines that went wrong, failed expectations among them
  bool quit = false;  // the script said quit or exit
};

// Each script starts with a fresh host. What a command prints is flushed
// before the next line is read, so that a file or pipe has it line by line.
ScriptOutcome RunScript(Session& session, LineSource& reader, const std::string& name,
                        ScriptStyle style, std::ostream& out, std::ostream& err);

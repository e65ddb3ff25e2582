// Runs a script through a session: one command per line, a message
// "NAME:LINE: what is wrong" for each bad line, and on to the next.
#pragma once

#include <ostream>
#include <string>

#include "line_reader.h"
#include "session.h"

struct ScriptStyle {
  bool echo = true;     // print the script's lines, commands after "> "
  bool prompt = false;  // ask for each line (a terminal)
};

// Gives the number of bad lines. Each script starts with a fresh host.
long long RunScript(Session& session, LineReader& reader, const std::string& name,
                    ScriptStyle style, std::ostream& out, std::ostream& err);

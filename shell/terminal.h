// zelhost at a terminal, natively, or at a console, on Win32: whether
// standard input is one, and the lines typed there. Files and pipes are read
// and written as UTF-8 bytes on both; only a Win32 console is spoken to in
// UTF-16, since it hands code-page bytes to a byte read.
#pragma once

#include <memory>
#include <string>

#include "line_reader.h"

// Once, before anything is read or written.
void PrepareStandardStreams();

bool InputIsTerminal();
// Whether standard error is a terminal (a console), where a line may be
// rewritten in place.
bool ErrorIsTerminal();

// The banner, then the lines typed at the terminal, each asked for with
// prompt. Banner, prompt and editing go to the terminal even when standard
// output goes elsewhere; results still go to standard output. Ctrl-C at the
// prompt clears the line and asks again.
std::unique_ptr<LineSource> TerminalLines(const std::string& banner, const std::string& prompt);

// While one lives, Ctrl-C outside the prompt asks the command that runs to
// stop (stop_request.h) instead of ending zelhost: a read waiting on its next
// line stops at once. A second Ctrl-C before it has stopped (a read still
// opening a FIFO no one writes) ends zelhost with status 130, as Ctrl-C does
// at any other time.
class InterruptStopsCommands {
 public:
  InterruptStopsCommands();
  ~InterruptStopsCommands();
  InterruptStopsCommands(const InterruptStopsCommands&) = delete;
  InterruptStopsCommands& operator=(const InterruptStopsCommands&) = delete;
};

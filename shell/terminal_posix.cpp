// A terminal on Linux: libedit edits the lines (line_editor.h). Ctrl-C
// outside the prompt and outside an interactive session keeps its default:
// zelhost dies of SIGINT, which a shell reports as status 130.
#include <signal.h>
#include <unistd.h>

#include "line_editor.h"
#include "stop_request.h"
#include "terminal.h"

namespace {

struct sigaction g_previous = {};

void OnInterrupt(int) {
  if (!StopRequested()) {
    RequestStop();
    return;
  }
  // Blocked until the handler returns, then it ends zelhost as by default.
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
}

}  // namespace

void PrepareStandardStreams() {}

bool InputIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

bool ErrorIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}

std::unique_ptr<LineSource> TerminalLines(const std::string& banner, const std::string& prompt) {
  return std::make_unique<LineEditor>(banner, prompt);
}

// Restarted system calls: a write under way goes on, and the command stops
// at its next safe point; a read that waits on its file finds its end there
// (stop_request.h).
InterruptStopsCommands::InterruptStopsCommands() {
  ClearStopRequest();
  struct sigaction interrupt = {};
  interrupt.sa_handler = OnInterrupt;
  interrupt.sa_flags = SA_RESTART;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, &g_previous);
}

InterruptStopsCommands::~InterruptStopsCommands() {
  sigaction(SIGINT, &g_previous, nullptr);
  ClearStopRequest();
}

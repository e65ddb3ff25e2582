// A terminal on Linux: libedit edits the lines (line_editor.h). Ctrl-C
// outside the prompt keeps its default: zelhost dies of SIGINT, which a
// shell reports as status 130.
#include <unistd.h>

#include "line_editor.h"
#include "terminal.h"

void PrepareStandardStreams() {}

bool InputIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

std::unique_ptr<LineSource> TerminalLines(const std::string& prompt) {
  return std::make_unique<LineEditor>(prompt);
}

// libedit in a locale of its own, for the lines typed at a terminal.
#include "line_editor.h"

#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <editline/readline.h>

namespace {

constexpr int HISTORY_MAX = 1000;

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
  g_interrupted = 1;
}

// The environment's character type, unless it is the C or POSIX locale's
// ASCII, which drops every byte above 127: then C.UTF-8, since a terminal
// today sends UTF-8. Any other locale passes its terminal's bytes through
// (a single-byte one even UTF-8 that it takes for pairs of characters), and
// what is not UTF-8 the shell reports.
locale_t EditorLocale() {
  locale_t chosen = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (chosen != nullptr) {
    const char* codeset = nl_langinfo_l(CODESET, chosen);
    if (std::strcmp(codeset, "ANSI_X3.4-1968") != 0 && std::strcmp(codeset, "ASCII") != 0) {
      return chosen;
    }
    freelocale(chosen);
  }
  return newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
}

// Standard output when it is the terminal; else the terminal that standard
// input is, opened anew for writing.
std::FILE* TerminalOutput() {
  if (isatty(STDOUT_FILENO) != 0) return stdout;
  const char* name = ttyname(STDIN_FILENO);
  std::FILE* opened = name != nullptr ? std::fopen(name, "w") : nullptr;
  return opened != nullptr ? opened : stdout;
}

}  // namespace

LineEditor::LineEditor(const std::string& banner, std::string prompt)
    : locale_(EditorLocale()), terminal_(TerminalOutput()), prompt_(std::move(prompt)) {
  std::fprintf(terminal_, "%s\n", banner.c_str());
  std::fflush(terminal_);
  const InEditorLocale in_editor(locale_);
  rl_outstream = terminal_;
  rl_initialize();
  using_history();
  stifle_history(HISTORY_MAX);
  rl_bind_key('\t', rl_insert);  // a tab is text here, not a file name to complete
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    history_file_ = std::string(home) + "/.zelhost_history";
    read_history(history_file_.c_str());
  }
}

LineEditor::~LineEditor() {
  {
    const InEditorLocale in_editor(locale_);
    clear_history();
  }
  if (locale_ != nullptr) freelocale(locale_);
  if (terminal_ != stdout) std::fclose(terminal_);
}

bool LineEditor::Next(std::string& line, bool& too_long) {
  const InEditorLocale in_editor(locale_);
  // libedit hands a signal on to the handler it found, after putting the
  // terminal back, and then gives no line: that is how Ctrl-C is told from
  // the end of input.
  struct sigaction interrupt = {};
  struct sigaction previous = {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, &previous);
  char* typed = nullptr;
  for (;;) {
    g_interrupted = 0;
    typed = readline(prompt_.c_str());
    if (typed != nullptr || g_interrupted == 0) break;
    std::fputs("^C\n", terminal_);
  }
  sigaction(SIGINT, &previous, nullptr);
  if (typed == nullptr) {
    std::fputc('\n', terminal_);  // Ctrl-D leaves the cursor after the prompt
    std::fflush(terminal_);
    return false;
  }
  line = typed;
  std::free(typed);
  too_long = line.size() > SCRIPT_LINE_MAX;
  if (too_long) line.clear();
  Remember(line);
  return true;
}

void LineEditor::Remember(const std::string& line) {
  if (line.empty() || line == last_) return;
  add_history(line.c_str());
  last_ = line;
  // Written at once, so that a line that crashed the plug-in is kept too.
  if (!history_file_.empty()) write_history(history_file_.c_str());
}

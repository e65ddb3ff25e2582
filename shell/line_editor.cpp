#include "line_editor.h"

#include <cstdio>
#include <cstdlib>

#include <editline/readline.h>

namespace {

constexpr int kHistoryMax = 1000;

}  // namespace

LineEditor::LineEditor(std::string prompt) : prompt_(std::move(prompt)) {
  rl_initialize();
  using_history();
  stifle_history(kHistoryMax);
  rl_bind_key('\t', rl_insert);  // a tab is text here, not a file name to complete
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    history_file_ = std::string(home) + "/.zelhost_history";
    read_history(history_file_.c_str());
  }
}

LineEditor::~LineEditor() {
  clear_history();
}

bool LineEditor::Next(std::string& line, bool& too_long) {
  char* typed = readline(prompt_.c_str());
  if (typed == nullptr) {
    std::fputc('\n', stdout);  // Ctrl-D leaves the cursor after the prompt
    return false;
  }
  line = typed;
  std::free(typed);
  too_long = line.size() > kLineMax;
  if (too_long) line.clear();
  if (!line.empty() && line != last_) {
    add_history(line.c_str());
    last_ = line;
    // Written at once, so that a line that crashed the plug-in is kept too.
    if (!history_file_.empty()) write_history(history_file_.c_str());
  }
  return true;
}

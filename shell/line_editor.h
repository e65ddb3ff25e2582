// Lines typed at a terminal, with line editing and history (arrow keys,
// Ctrl-R), kept in ~/.zelhost_history. Native builds only: the Win32 console
// edits lines itself.
#pragma once

#include <string>

#include "line_reader.h"

class LineEditor : public LineSource {
 public:
  // Prompts with prompt; the history file is $HOME/.zelhost_history, none
  // without HOME.
  explicit LineEditor(std::string prompt);
  ~LineEditor() override;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  bool Next(std::string& line, bool& too_long) override;

 private:
  std::string prompt_;
  std::string history_file_;
  std::string last_;  // the line last added to the history
};

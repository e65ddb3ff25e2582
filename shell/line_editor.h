// Lines typed at a terminal, with line editing and history (arrow keys,
// Ctrl-R), kept in ~/.zelhost_history. Native builds only: the Win32 console
// edits lines itself.
//
// libedit decodes keys by the C library's locale, and in the C locale drops
// every byte above 127. So it runs in a locale of its own (the
// environment's, C.UTF-8 in place of C or POSIX), set for this thread only
// while it works: the rest of the shell never sees a locale, and the bytes
// it hands over are the UTF-8 the terminal sent.
#pragma once

#include <locale.h>

#include <cstdio>
#include <string>

#include "line_reader.h"

class LineEditor : public LineSource {
 public:
  // Writes the banner, and prompts with prompt, on the terminal: standard
  // output when it is one, else the terminal standard input is, since
  // libedit edits nothing on a pipe. The history file is
  // $HOME/.zelhost_history, none without HOME.
  LineEditor(const std::string& banner, std::string prompt);
  ~LineEditor() override;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Ctrl-C clears the line being typed and asks again; only while a line is
  // read, so that Ctrl-C during a command reaches whoever handles it then.
  bool Next(std::string& line, bool& too_long) override;

 private:
  // Whatever libedit does runs under the editor's locale.
  class InEditorLocale {
   public:
    explicit InEditorLocale(locale_t editor)
        : previous_(editor != nullptr ? uselocale(editor) : nullptr) {}
    ~InEditorLocale() {
      if (previous_ != nullptr) uselocale(previous_);
    }
    InEditorLocale(const InEditorLocale&) = delete;
    InEditorLocale& operator=(const InEditorLocale&) = delete;

   private:
    locale_t previous_;
  };

  void Remember(const std::string& line);

  locale_t locale_ = nullptr;
  std::FILE* terminal_;
  std::string prompt_;
  std::string history_file_;
  std::string last_;  // the line last added to the history
};

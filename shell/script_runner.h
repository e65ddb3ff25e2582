// Runs scripts through a session: one command per line, a message
// "NAME:LINE: what is wrong" for each bad line, and on to the next; read
// runs another file's lines in the same host.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "line_reader.h"
#include "session.h"

struct ScriptStyle {
  bool echo = true;     // print the script's lines, commands after "> "
  bool heading = true;  // "== NAME" before them, a blank line after
  // Lines typed at a prompt: what goes wrong there is reported and then
  // forgotten, so that it leaves the exit status alone; the -e commands
  // before them still count.
  bool forgiven = false;
};

// Lines held in memory: the -e commands.
class StringLines : public LineSource {
 public:
  explicit StringLines(const std::vector<std::string>& lines) : lines_(lines) {}
  bool Next(std::string& line, bool& too_long) override {
    too_long = false;
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

class ScriptRunner {
 public:
  ScriptRunner(Session& session, std::ostream& out, std::ostream& err)
      : session_(session), out_(out), err_(err) {}

  // Commands (from -e) that run at the start of every script, named "-e",
  // and echoed wherever they run, so that a log shows what gave each result.
  void Prelude(std::vector<std::string> commands) { prelude_ = std::move(commands); }
  // With strict on, every note of a line that otherwise ran fails it.
  void Strict(bool on) { strict_ = on; }
  // A script from its start: a fresh host, the prelude, then its lines, and
  // a count of the expectations and the --strict lines that failed, if any
  // did. What a command prints is flushed before the next line is read, so
  // that a file or pipe has it line by line. A relative name in read is
  // taken from folder ("" for the current one). quit ends this script only.
  void Run(LineSource& reader, const std::string& name, ScriptStyle style,
           const std::string& folder = "");
  // A script file run as Run runs its lines, "-" standard input; named
  // `name` in messages, and read from the script's own folder. False, with
  // why, when it cannot be opened; one that cannot be read to its end counts
  // as a bad line, reported as zelhost's.
  bool RunFile(const std::string& file, const std::string& name, std::string& why);

  long long bad() const { return bad_; }  // lines that went wrong, failed expectations among them
  // Called with the first line of each script as it is read, before it
  // runs: --check's worker takes the mark of a script meant to fail from it.
  void OnFirstLine(std::function<void(const std::string&)> seen) {
    first_line_seen_ = std::move(seen);
  }

 private:
  struct Place {  // of the lines that run
    std::string name;
    std::string folder;
    int depth = 0;  // of reads
  };
  long Lines(LineSource& reader, const Place& place, ScriptStyle style);
  std::vector<std::string> RunLine(const std::string& line, const std::string& where,
                                   const Place& place, ScriptStyle style);
  std::string ReadFile(const std::string& file, const Place& from);

  Session& session_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::string> prelude_;
  long long bad_ = 0;
  bool quit_ = false;
  std::function<void(const std::string&)> first_line_seen_;
  bool strict_ = false;
  long long expectations_ = 0;  // of the script that runs
  long long failed_ = 0;
  long long strict_failed_ = 0;
};

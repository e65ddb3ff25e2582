// Runs the scripts a --check parent names, sending their output in frames.
#include "check_worker.h"

#include <ostream>
#include <streambuf>

#include "check_frames.h"
#include "child_process.h"
#include "crash_guard.h"
#include "paths.h"
#include "script_runner.h"
#include "session.h"

namespace {

// A stream whose every flush is one frame: the session flushes before each
// plug-in call, so the parent has it all should the call crash.
class FrameBuffer : public std::streambuf {
 public:
  FrameBuffer(intptr_t channel, char kind) : channel_(channel), kind_(kind) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    pending_.append(bytes, static_cast<size_t>(count));
    return count;
  }
  int sync() override {
    if (pending_.empty()) return 0;
    const std::string whole = Frame(kind_, pending_);
    pending_.clear();
    return WriteChannel(channel_, whole.data(), whole.size()) ? 0 : -1;
  }

 private:
  intptr_t channel_;
  char kind_;
  std::string pending_;
};

bool Send(intptr_t channel, char kind, const std::string& payload) {
  const std::string whole = Frame(kind, payload);
  return WriteChannel(channel, whole.data(), whole.size());
}

}  // namespace

int RunCheckWorker(UserFunctions functions, bool strict) {
  const intptr_t channel = TakeStandardOutput();
  SendCrashLineTo(channel);
  FrameBuffer out_frames(channel, frame::OUTPUT);
  FrameBuffer error_frames(channel, frame::ERRORS);
  std::ostream out(&out_frames);
  std::ostream err(&error_frames);
  FrameReader requests(ReadStandardInput);
  char kind = 0;
  std::string script;
  while (requests.Next(kind, script) && kind == frame::SCRIPT) {
    Session session(functions, out);
    ScriptRunner runner(session, out, err);
    runner.Strict(strict);
    std::string why;
    // Named by its file name alone, so that its .out holds from any folder.
    const bool opened = runner.RunFile(script, FileName(script), why);
    out.flush();
    err.flush();
    const bool sent = opened ? Send(channel, frame::DONE, runner.bad() != 0 ? "1" : "0")
                             : Send(channel, frame::NOT_OPENED, why);
    if (!sent) return 1;
  }
  return 0;
}

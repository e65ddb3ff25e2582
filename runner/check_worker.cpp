// Runs the scripts a --check parent names, sending their output in frames.
#include "check_worker.h"

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <streambuf>

#include "check_frames.h"
#include "child_process.h"
#include "failure_mark.h"
#include "time_limit.h"

namespace {

// The frames of the script that runs, kept until it ends and then sent
// whole, so that the parent is woken once for each script, not for each
// line. Should the script crash or run past its limit, what it has given
// so far goes first: the crash guard's handler reads them as they are, the
// time limit's thread takes the lock.
class Outbox {
 public:
  explicit Outbox(intptr_t channel) : channel_(channel) {}

  void Add(const std::string& frame) {
    const std::lock_guard<std::mutex> lock(mutex_);
    unsent_ += frame;
  }
  // Sends what is held and last; false when the parent is gone.
  bool Send(const std::string& last) {
    const std::lock_guard<std::mutex> lock(mutex_);
    unsent_ += last;
    const bool sent = WriteChannel(channel_, unsent_.data(), unsent_.size());
    unsent_.clear();
    return sent;
  }
  // Only writes, for a handler of the process's end.
  void SendHeld() const { WriteChannel(channel_, unsent_.data(), unsent_.size()); }
  static void SendCrashLine(void* context, const char* line, size_t length) {
    const Outbox& outbox = *static_cast<const Outbox*>(context);
    outbox.SendHeld();
    char header[frame::HEADER_MAX];
    WriteChannel(outbox.channel_, header, FrameHeader(frame::CRASH, length, header));
    WriteChannel(outbox.channel_, line, length);
  }

 private:
  const intptr_t channel_;
  std::mutex mutex_;
  std::string unsent_;
};

// A stream whose every flush is one frame in the outbox: the session
// flushes before each plug-in call and each read, so that what came before
// is sent should the call crash or the read never end.
class FrameBuffer : public std::streambuf {
 public:
  FrameBuffer(Outbox& outbox, char kind) : outbox_(outbox), kind_(kind) {}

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
    outbox_.Add(Frame(kind_, pending_));
    pending_.clear();
    return 0;
  }

 private:
  Outbox& outbox_;
  char kind_;
  std::string pending_;
};

// A plug-in may end the worker itself in a call, by exit or by abort (as a
// failed assert does): what the script gave until then is sent first, as a
// plain run has it in its output, and the worker ends as it would have.
const Outbox* g_ending_outbox = nullptr;

void SendHeldAtExit() {
  if (g_ending_outbox != nullptr) g_ending_outbox->SendHeld();
}

void SendHeldAtAbort(int) {
  SendHeldAtExit();
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

// While it lives, the worker's own end sends what the outbox holds.
class SentAtEnd {
 public:
  explicit SentAtEnd(const Outbox& outbox) {
    g_ending_outbox = &outbox;
    static const bool REGISTERED = std::atexit(SendHeldAtExit) == 0;
    static_cast<void>(REGISTERED);
    std::signal(SIGABRT, SendHeldAtAbort);
  }
  ~SentAtEnd() { g_ending_outbox = nullptr; }
  SentAtEnd(const SentAtEnd&) = delete;
  SentAtEnd& operator=(const SentAtEnd&) = delete;
};

}  // namespace

int RunCheckWorker(const WorkerHost& host) {
  EndWithParent();
  Outbox outbox(TakeStandardOutput());
  host.crash_line_to(Outbox::SendCrashLine, &outbox);
  const SentAtEnd sent_at_end(outbox);
  // A script past its limit may be anywhere, in a plug-in call that never
  // returns too: this thread sends what it gave and ends the worker.
  TimeLimit limit(std::chrono::seconds(host.timeout), [&outbox, &host] {
    outbox.Send(Frame(frame::TIMED_OUT, std::to_string(host.timeout)));
    EndNow(1);
  });
  FrameBuffer out_frames(outbox, frame::OUTPUT);
  FrameBuffer error_frames(outbox, frame::ERRORS);
  std::ostream out(&out_frames);
  std::ostream err(&error_frames);
  FrameReader requests(ReadStandardInput);
  char kind = 0;
  std::string script;
  while (requests.Next(kind, script) && kind == frame::SCRIPT) {
    limit.Start();
    std::string why;
    bool failed = false;
    const WorkerOutput to{out, err, [&outbox](const std::string& line) {
                            if (IsFailureMark(line)) outbox.Add(Frame(frame::MARKED, ""));
                          }};
    const bool opened = host.run(script, to, failed, why);
    out.flush();
    err.flush();
    limit.Stop();
    if (!outbox.Send(opened ? Frame(frame::DONE, failed ? "1" : "0")
                            : Frame(frame::NOT_OPENED, why)))
      return 1;
  }
  return 0;
}

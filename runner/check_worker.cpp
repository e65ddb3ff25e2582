// Runs the scripts a --check parent names, sending their output in frames.
#include "check_worker.h"

#include <ostream>
#include <streambuf>

#include "check_frames.h"
#include "child_process.h"
#include "failure_mark.h"

namespace {

// A stream whose every flush is one frame, kept in unsent until the script
// ends: the session flushes before each plug-in call, so that the crash
// guard can send them all should the call crash, and the parent is woken
// once for each script, not for each line.
class FrameBuffer : public std::streambuf {
 public:
  FrameBuffer(std::string& unsent, char kind) : unsent_(unsent), kind_(kind) {}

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
    unsent_ += Frame(kind_, pending_);
    pending_.clear();
    return 0;
  }

 private:
  std::string& unsent_;
  char kind_;
  std::string pending_;
};

// What a crash line is sent after: the frames of the script so far, which
// are whole whenever a plug-in call runs.
struct Channel {
  intptr_t to_parent;
  std::string unsent;
};

// Only writes, for the crash guard's handler.
void SendCrashLine(void* context, const char* line, size_t length) {
  const Channel& channel = *static_cast<const Channel*>(context);
  WriteChannel(channel.to_parent, channel.unsent.data(), channel.unsent.size());
  char header[frame::HEADER_MAX];
  WriteChannel(channel.to_parent, header, FrameHeader(frame::CRASH, length, header));
  WriteChannel(channel.to_parent, line, length);
}

bool Send(intptr_t channel, std::string& unsent) {
  const bool sent = WriteChannel(channel, unsent.data(), unsent.size());
  unsent.clear();
  return sent;
}

}  // namespace

int RunCheckWorker(const WorkerHost& host) {
  EndWithParent();
  Channel channel{TakeStandardOutput(), ""};
  std::string& unsent = channel.unsent;
  host.crash_line_to(SendCrashLine, &channel);
  FrameBuffer out_frames(unsent, frame::OUTPUT);
  FrameBuffer error_frames(unsent, frame::ERRORS);
  std::ostream out(&out_frames);
  std::ostream err(&error_frames);
  FrameReader requests(ReadStandardInput);
  char kind = 0;
  std::string script;
  while (requests.Next(kind, script) && kind == frame::SCRIPT) {
    std::string why;
    bool failed = false;
    const WorkerOutput to{out, err, [&unsent](const std::string& line) {
                            if (IsFailureMark(line)) unsent += Frame(frame::MARKED, "");
                          }};
    const bool opened = host.run(script, to, failed, why);
    out.flush();
    err.flush();
    unsent += opened ? Frame(frame::DONE, failed ? "1" : "0") : Frame(frame::NOT_OPENED, why);
    if (!Send(channel.to_parent, unsent)) return 1;
  }
  return 0;
}

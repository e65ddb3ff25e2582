// Frames of --check's pipes, written and read.
#include "check_frames.h"

// Frames are built as a kind, a space, the decimal length and a newline before the payload, and
// parsed back from a byte stream. Next works on buffered_ from start_ onward, calling Fill until
// the header and then the body are there.
size_t FrameHeader(char kind, size_t length, char* header) {
  char digits[20];
  size_t count = 0;
  do {
    // Lowest digit first: 12 is held as "21" and copied out backwards.
    digits[count++] = static_cast<char>('0' + length % 10);
    length /= 10;
  } while (length != 0);
  size_t at = 0;
  header[at++] = kind;
  header[at++] = ' ';
  while (count > 0) header[at++] = digits[--count];
  header[at++] = '\n';
  return at;
}

std::string Frame(char kind, std::string_view payload) {
  std::string frames;
  // Runs once even for an empty payload, giving a frame of length 0.
  do {
    const std::string_view part = payload.substr(0, frame::LENGTH_MAX);
    char header[frame::HEADER_MAX];
    frames.append(header, FrameHeader(kind, part.size(), header)).append(part);
    payload.remove_prefix(part.size());
  } while (!payload.empty());
  return frames;
}

bool FrameReader::Fill(size_t wanted) {
  char chunk[65536];
  while (buffered_.size() - start_ < wanted) {
    const size_t got = read_(chunk, sizeof chunk);
    if (got == 0) return false;
    buffered_.append(chunk, got);
  }
  return true;
}

bool FrameReader::Next(char& kind, std::string& payload) {
  // Waiting until half is consumed keeps each erase from moving more bytes than it drops.
  if (start_ > 0 && start_ * 2 >= buffered_.size()) {
    buffered_.erase(0, start_);
    start_ = 0;
  }
  size_t end = 0;
  while ((end = buffered_.find('\n', start_)) == std::string::npos) {
    const size_t held = buffered_.size() - start_;
    // One byte beyond those held forces a read.
    if (held > frame::HEADER_MAX || !Fill(held + 1)) return false;
  }
  const std::string_view header(buffered_.data() + start_, end - start_);
  if (header.size() < 3 || header[1] != ' ') return false;
  kind = header[0];
  size_t length = 0;
  for (const char digit : header.substr(2)) {
    if (digit < '0' || digit > '9') return false;
    length = length * 10 + static_cast<size_t>(digit - '0');
    // Tested after every digit, so length cannot overflow.
    if (length > frame::LENGTH_MAX) return false;
  }
  const size_t body = end + 1 - start_;
  if (!Fill(body + length)) return false;
  payload.assign(buffered_, start_ + body, length);
  start_ += body + length;
  return true;
}

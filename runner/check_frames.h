// What --check's parent and its workers say to each other through pipes:
// frames of a kind letter and a length ("O 12\n" and 12 bytes), so that any
// bytes a script prints pass as they are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace frame {
constexpr char SCRIPT = 'S';       // to a worker: the script to run next
constexpr char OUTPUT = 'O';       // what the script printed on standard output
constexpr char ERRORS = 'E';       // and on standard error
constexpr char CRASH = 'C';        // the crash line, after which the worker ends
constexpr char DONE = 'D';         // "0", or "1" when the run failed
constexpr char NOT_OPENED = 'N';   // why the script cannot be opened
constexpr char MARKED = 'M';       // its first line marks it as meant to fail (empty)
constexpr size_t HEADER_MAX = 24;  // "K " and the digits of a length, "\n"
// Of a frame's payload; a reader refuses a longer one rather than make room
// for it, since the length comes from the other side of a pipe.
constexpr size_t LENGTH_MAX = size_t{1} << 24;
}  // namespace frame

// The header of a frame of kind and length into header (HEADER_MAX bytes),
// giving its size; for a signal handler too, so it only moves bytes.
size_t FrameHeader(char kind, size_t length, char* header);

// The frame of kind that carries payload; a payload longer than LENGTH_MAX
// (only a script's output can be) goes in several, one after another.
std::string Frame(char kind, std::string_view payload);

// Frames from a byte stream: read gives up to size bytes, 0 at its end.
class FrameReader {
 public:
  explicit FrameReader(std::function<size_t(char*, size_t)> read) : read_(std::move(read)) {}
  // False at the end of the stream, at a frame it cut short, and at one
  // that is not a frame or whose length is over LENGTH_MAX.
  bool Next(char& kind, std::string& payload);

 private:
  bool Fill(size_t wanted);

  std::function<size_t(char*, size_t)> read_;
  std::string buffered_;
  size_t start_ = 0;  // of the next frame in buffered_
};

// A zelhost run as a child, for --check's workers: started with its
// standard input and output as pipes to this process, its standard error
// shared, so that a crash in a plug-in ends only the child.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The path of the program that runs, to start it again.
std::string OwnProgram();

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // waits for the child, its input closed
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False, with why, when it cannot be started. Two children must not be
  // started at once (on Windows a pipe would be inherited by both).
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             std::string& why);
  bool Write(const std::string& bytes) const;
  // Up to size bytes of its output; 0 at its end.
  size_t Read(char* buffer, size_t size) const;
  // Closes its input and gives its exit status (128 + the signal that ended it).
  int Wait();

 private:
  intptr_t input_ = -1;  // a file descriptor, or on Windows a HANDLE
  intptr_t output_ = -1;
  intptr_t process_ = -1;  // pid, or the process's HANDLE
  int status_ = -1;
};

// In the child: what it writes to the parent, through the standard output it
// was started with; from here on standard output is its standard error, so
// that nothing else printed there (a plug-in's own) can come between.
intptr_t TakeStandardOutput();
// Where a child finds its parent in its environment: natively the parent's
// pid as it was when it started the child (a parent that ends before the
// child asks for its death signal sends none, and the child's parent is then
// another), on Windows the value of a handle to it the child inherited.
constexpr const char* PARENT_VARIABLE = "ZELHOST_CHECK_PARENT";
// In the child: it ends when the parent does, so that a worker blocked in a
// script (a read of a FIFO, a plug-in call that never returns) is not left
// behind when the parent is killed.
void EndWithParent();
// In the child: ends it at once with status, from any thread, whatever the
// others do (one may be in a plug-in call that never returns).
[[noreturn]] void EndNow(int status);
// Up to size bytes of standard input, as they come; 0 at its end.
size_t ReadStandardInput(char* buffer, size_t size);
// Writes all of bytes to that channel; safe in a signal handler.
bool WriteChannel(intptr_t channel, const char* bytes, size_t size);

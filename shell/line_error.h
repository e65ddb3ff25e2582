// What is wrong with a line. Thrown wherever the fault is found, below the
// command that meets it, and caught once where the line's report is made.
#pragma once

#include <stdexcept>
#include <string>

class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& message) {
  throw LineError(message);
}

// The one message for a name the host does not know.
[[noreturn]] inline void FailUnknown(const std::string& name) {
  Fail("unknown variable " + name);
}

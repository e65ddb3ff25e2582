// Ends a read's wait from the SIGINT handler. The handler puts /dev/null in
// place of the file's descriptor: a read() already blocked on it is
// interrupted and, restarted (SA_RESTART), finds the end of input, and one
// not yet begun finds it too, so no timing leaves the read waiting.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "stop_request.h"

int WaitingDescriptor(std::FILE* file) {
  return fileno(file);
}

// Only calls that are safe in a signal handler.
void EndWait(int descriptor) {
  const int saved = errno;
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, descriptor);
    close(null);
  }
  errno = saved;
}

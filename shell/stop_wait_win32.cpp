// A Win32 read is not woken: the console's control thread cannot end a read
// the main thread has under way, so the read stops at its next line.
#include "stop_request.h"

int WaitingDescriptor(std::FILE*) {
  return -1;
}

void EndWait(int) {}

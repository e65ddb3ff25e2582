// Ctrl-C in an interactive session asks the command that runs to stop where
// it safely can (between the lines of a read, between the elements show
// prints), so that the session and its variables go on. Asked from a signal
// handler or from the console's control thread, hence a lock-free flag.
#pragma once

#include <cstdio>

void RequestStop();
bool StopRequested();
void ClearStopRequest();

// While one lives, a stop request also ends the wait for the file's next
// bytes, so that a read blocked on a FIFO or a terminal stops at once: the
// file reads as ended from then on. Natively only; a Win32 read stops when
// its next line comes.
class StopEndsWait {
 public:
  explicit StopEndsWait(std::FILE* file);
  ~StopEndsWait();
  StopEndsWait(const StopEndsWait&) = delete;
  StopEndsWait& operator=(const StopEndsWait&) = delete;

 private:
  int previous_;
};

// Of each build: the descriptor a stop request can end the wait of (-1:
// none), and the ending, safe in a signal handler.
int WaitingDescriptor(std::FILE* file);
void EndWait(int descriptor);

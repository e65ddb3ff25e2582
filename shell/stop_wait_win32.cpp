// A Win32 read is not woken: the console's control thread cannot end a read
// the main thread has under way, so the read stops at its next line.
#include "stop_request.h"

void EndWait() {}

StopEndsWait::StopEndsWait(std::FILE*) : previous_(-1) {}

StopEndsWait::~StopEndsWait() = default;

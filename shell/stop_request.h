// Ctrl-C in an interactive session asks the command that runs to stop where
// it safely can (between the lines of a read, between the elements show
// prints), so that the session and its variables go on. Asked from a signal
// handler or from the console's control thread, hence a lock-free flag.
#pragma once

void RequestStop();
bool StopRequested();
void ClearStopRequest();

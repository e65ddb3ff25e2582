// The worker of zelhost --check: a zelhost its parent starts, which runs the
// scripts named to it one after another, each in a fresh host, and sends
// back what each prints as it prints it, so that a crash in a plug-in call
// costs only the script it struck, with everything it printed before.
#pragma once

#include "plugin.h"

// The option that makes zelhost a worker; no user's.
constexpr const char* WORKER_OPTION = "--check-worker";

// Serves the scripts of its standard input until it ends; gives the exit status.
int RunCheckWorker(UserFunctions functions, bool strict);

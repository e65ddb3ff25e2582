// The host operations a plug-in made, read back from the runtime's call log
// and written out one per line with the arguments as the plug-in passed them.
#pragma once

#include <string>

#include "quorvex_api.h"

std::string FormatHostCall(const QvxCall& call);

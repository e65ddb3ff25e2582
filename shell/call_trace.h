// The host operations a plug-in made, read back from the runtime's call log
// and written out one per line with the arguments as the plug-in passed them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "quorvex_api.h"

// Variable numbers to the names the script defined them under.
using VariableNames = std::map<int32_t, std::string>;

std::string FormatHostCall(const QvxCall& call, const VariableNames& names);

// The module's one CZelString, alive from load to unload.
#pragma once

#include "zel_string.h"

extern CZelString<64> g_ModuleString;

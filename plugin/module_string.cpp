// The module's CZelString, defined once for the whole plug-in.
#include "module_string.h"

// Constructed from the empty text at load, which needs no heap; destroyed at
// unload. Nothing else touches it.
CZelString<64> g_ModuleString(u"");

// The shell's view of the stand-in host's variables, through the runtime's
// own interface (never through the five operations, which the log records).
#pragma once

#include <cstdint>
#include <string>

#include "quorvex_api.h"

enum class VariableKind { None, Integer, Text, Array };  // in the order of QVX_KIND_*

// Names are ASCII (the parser sees to that), so widening is unit by unit.
std::u16string Widen(const std::string& name);

// Kind, highest index and definition, in one look; kind QVX_KIND_NONE for a
// name no variable has.
QvxVarInfo Describe(const std::u16string& name);
VariableKind KindOf(const std::u16string& name);
// The whole text of a text variable.
std::u16string TextOf(const std::u16string& name);

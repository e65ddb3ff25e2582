// The shell's view of the stand-in host's variables, through the runtime's
// own interface (never through the five operations, which the log records).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class VariableKind { None, Integer, Text, Array };

// Names are ASCII (the parser sees to that), so widening is unit by unit.
std::u16string Widen(const std::string& name);

struct VariableInfo {
  VariableKind kind = VariableKind::None;
  bool has_definition = false;
};
VariableInfo Lookup(const std::string& name);
// The kind of a variable that must exist: "unknown variable NAME" otherwise.
VariableKind KnownKind(const std::string& name);

// "N is an integer variable, not an array" (or a text variable); "" for an
// array or a name the host does not know.
std::string NotAnArray(const std::string& name, VariableKind kind);

int32_t IntegerOf(const std::string& name);
// The whole text of a text variable.
std::u16string TextOf(const std::string& name);
int32_t HighestOf(const std::string& name);

// The name the host knows a variable number by, or "".
std::string VariableName(int32_t number);
// Every variable's name, in order.
std::vector<std::string> VariableNames();

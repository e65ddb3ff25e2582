// The shell's view of the stand-in host's variables, through the runtime's
// own interface (never through the five operations, which the log records):
// defining and setting them, and what a variable or an element holds now,
// with the message a script sees when it names one wrongly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command.h"

enum class VariableKind { None, Integer, Text, Array };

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

// What an operand that names a variable or one element holds now, as a
// literal; nullopt for a variable that is an array, which holds no one
// value. Fails for an unknown variable, an index that is no integer
// variable, or an element outside its array.
std::optional<Operand> ValueOf(const Operand& operand);

// The indexes a target's brackets stand for now (one element: first is
// last), failing unless both are inside the array.
struct ElementRange {
  int32_t first = 0;
  int32_t last = 0;
};
ElementRange ElementsOf(const Target& target);
// An element inside its array, as ElementsOf found it.
int32_t ElementOf(const std::string& name, int32_t index);

// Each gives false when the host cannot take another variable; a text is
// at most QVX_TEXT_MAX units.
bool DefineIntVariable(const std::string& name, int32_t value);
bool DefineTextVariable(const std::string& name, const std::u16string& text);
bool DefineArrayVariable(const std::string& name, int32_t highest, bool has_definition);
// A variable of that kind, an element inside its array.
void SetInteger(const std::string& name, int32_t value);
void SetText(const std::string& name, const std::u16string& text);
void SetElement(const std::string& name, int32_t index, int32_t value);

// The name the host knows a variable number by, or "".
std::string VariableName(int32_t number);
// Every variable's name, in order.
std::vector<std::string> VariableNames();

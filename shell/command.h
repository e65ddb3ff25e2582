// The commands of a zelhost script, one per line, as the parser gives them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

enum class Function { User5, User6 };

// One argument of a call: a literal, or the value of a variable.
struct Argument {
  enum class Kind { Integer, Text, Variable };
  Kind kind = Kind::Integer;
  int32_t integer = 0;
  std::u16string text;
  std::string name;
};

struct Call {
  Function function = Function::User5;
  std::vector<Argument> arguments;
};

// What a variable is given: a literal, another variable's value or the
// result of a call.
struct Value {
  enum class Kind { Integer, Text, Variable, Call };
  Kind kind = Kind::Integer;
  int32_t integer = 0;
  std::u16string text;
  std::string name;
  Call call;
};

// A variable, one element of an array, or a range of elements. An index is a
// literal, or the integer variable named in first_variable or last_variable
// (the literal then stays 0).
struct Target {
  enum class Kind { Variable, Element, Range };
  Kind kind = Kind::Variable;
  std::string name;
  int32_t first = 0;
  int32_t last = 0;
  std::string first_variable;
  std::string last_variable;
};

struct Nothing {};  // a blank line or a comment

struct Define {
  enum class Type { Integer, Text };
  Type type = Type::Integer;
  std::string name;
  Value value;
};

struct DefineArray {
  std::string name;
  int32_t highest = 0;
  bool has_definition = true;
};

struct Set {
  Target target;
  Value value;
};

struct Show {
  Target target;
};

struct Trace {
  bool on = false;
};

// How the host's QVReadString behaves from now on.
struct ReadStringMode {
  enum class Mode { Normal, Untouched, Unterminated, Filled };
  Mode mode = Mode::Normal;
};

// expect LEFT == LITERAL: a variable or an element, or a call, against an
// integer or a text.
struct Expectation {
  bool is_call = false;
  Target target;  // a variable or one element, when not a call
  Call call;
  Value expected;  // Integer or Text
};

struct Help {};

struct Quit {};

using Command = std::variant<Nothing, Define, DefineArray, Set, Show, Call, Expectation, Trace,
                             ReadStringMode, Help, Quit>;

// Limits the language itself sets; the host's limits are checked when run.
constexpr size_t kNameMax = 32;
constexpr size_t kArgumentsMax = 16;

// The commands of a zelhost script, one per line, as the parser gives them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvex_api.h"

enum class Function { User5, User6 };
// The names a script calls the functions by, in the enum's order.
constexpr const char* FUNCTION_NAMES[] = {"User5", "User6"};
const char* FunctionName(Function function);
// False for a word that names no function.
bool FindFunction(std::string_view word, Function& function);

// An index in brackets: a literal, or the integer variable named (the literal
// then stays 0).
struct Index {
  int32_t literal = 0;
  std::string variable;
};

// An element or a range as a script writes it: A[3], A[I], A[0..4].
std::string ElementName(std::string_view name, const Index& index);
std::string ElementName(std::string_view name, int32_t index);
std::string RangeName(std::string_view name, const Index& first, const Index& last);
std::string RangeName(std::string_view name, int32_t first, int32_t last);

// Anything that gives a value: a literal, a variable, one element, or a call
// of the plug-in. A call's arguments are operands too, though never calls.
struct Operand {
  enum class Kind { Integer, Text, Variable, Element, Call };
  Kind kind = Kind::Integer;
  int32_t integer = 0;
  std::u16string text;
  std::string name;  // Variable, Element
  Index index;       // Element
  Function function = Function::User5;
  std::vector<Operand> arguments;  // Call
};

// The value of int and set: one operand, or integers and integer variables
// added and subtracted (never a call, never an element).
struct Term {
  bool minus = false;
  Operand operand;
};
using Sum = std::vector<Term>;

// A literal operand: what evaluating any operand gives.
Operand Literal(int32_t integer);
Operand Literal(std::u16string text);

// A variable, one element of an array, or a range of elements.
struct Target {
  enum class Kind { Variable, Element, Range };
  Kind kind = Kind::Variable;
  std::string name;
  Index first;
  Index last;
};

struct Nothing {};  // a blank line or a comment

struct Define {
  enum class Type { Integer, Text };
  Type type = Type::Integer;
  std::string name;
  Sum value;
};

struct DefineArray {
  std::string name;
  int32_t highest = 0;
  bool has_definition = true;
};

struct Set {
  Target target;  // a variable or one element
  Sum value;
};

struct Show {
  Target target;
};

struct Vars {};

struct Invoke {
  Operand call;
};

struct Trace {
  bool on = false;
};

// How the host's QVReadString behaves from now on: the stand-in runtime's
// own mode, as the parser's table of host readstring words gives it.
struct ReadStringMode {
  int32_t mode = QVX_READSTRING_NORMAL;
};

// expect LEFT == RIGHT or LEFT != RIGHT: a variable, an element or a call on
// the left; a literal, a variable or an element on the right.
struct Expectation {
  Operand left;
  bool equal = true;
  Operand right;
};

struct Read {
  std::string file;
};

struct Help {
  std::string command;  // "" for all of them
};

struct Quit {};

using Command = std::variant<Nothing, Define, DefineArray, Set, Show, Vars, Invoke, Expectation,
                             Trace, ReadStringMode, Read, Help, Quit>;

// Limits the language itself sets (a name's, the host's own); the host's
// other limits are checked when run.
constexpr size_t VARIABLE_NAME_MAX = QVX_NAME_MAX;
constexpr size_t ARGUMENTS_MAX = 16;
constexpr size_t TERMS_MAX = 16;

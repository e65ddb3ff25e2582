// The pieces of a command the parser, the session and the call notes all
// build with: a function's name both ways, an element and a range as a
// script writes them (so every message spells them alike), a literal.
#include "command.h"

#include <iterator>

const char* FunctionName(Function function) {
  return FUNCTION_NAMES[static_cast<size_t>(function)];
}

bool FindFunction(std::string_view word, Function& function) {
  for (size_t i = 0; i < std::size(FUNCTION_NAMES); ++i) {
    if (word == FUNCTION_NAMES[i]) {
      function = static_cast<Function>(i);
      return true;
    }
  }
  return false;
}

Operand Literal(int32_t integer) {
  Operand literal;
  literal.integer = integer;
  return literal;
}

Operand Literal(std::u16string text) {
  Operand literal;
  literal.kind = Operand::Kind::Text;
  literal.text = std::move(text);
  return literal;
}

namespace {

std::string Shown(const Index& index) {
  return index.variable.empty() ? std::to_string(index.literal) : index.variable;
}

std::string Bracketed(std::string_view name, const std::string& inside) {
  return std::string(name) + "[" + inside + "]";
}

}  // namespace

std::string ElementName(std::string_view name, const Index& index) {
  return Bracketed(name, Shown(index));
}

std::string ElementName(std::string_view name, int32_t index) {
  return Bracketed(name, std::to_string(index));
}

std::string RangeName(std::string_view name, const Index& first, const Index& last) {
  return Bracketed(name, Shown(first) + ".." + Shown(last));
}

std::string RangeName(std::string_view name, int32_t first, int32_t last) {
  return Bracketed(name, std::to_string(first) + ".." + std::to_string(last));
}

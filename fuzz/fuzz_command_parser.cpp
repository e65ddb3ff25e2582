// The zelhost command parser on arbitrary lines: it always answers, a line it
// refuses yields no command and a message fit to print, a line it takes keeps
// the language's limits, and every text it takes can be written back as a
// script literal that parses to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "command_parser.h"
#include "fuzz_check.h"
#include "text_format.h"

namespace {

// No control byte reaches the terminal through a message.
bool Printable(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
  }
  return true;
}

bool IsName(std::string_view name) {
  if (name.empty() || name.size() > VARIABLE_NAME_MAX) return false;
  for (const char c : name) {
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return !(name[0] >= '0' && name[0] <= '9');
}

// QuoteText's literal reads back as the same text.
void CheckText(const std::u16string& text) {
  FUZZ_CHECK(text.find(u'\0') == std::u16string::npos);
  const ParseResult again = ParseLine("text t = " + QuoteText(text));
  FUZZ_CHECK(again.error.empty());
  const auto* define = std::get_if<Define>(&again.command);
  FUZZ_CHECK(define != nullptr && define->value.size() == 1 &&
             define->value.front().operand.text == text);
}

void CheckIndex(const Index& index) {
  if (!index.variable.empty()) FUZZ_CHECK(IsName(index.variable));
}

void CheckOperand(const Operand& operand, bool call_allowed) {
  switch (operand.kind) {
    case Operand::Kind::Integer:
      return;
    case Operand::Kind::Text:
      CheckText(operand.text);
      return;
    case Operand::Kind::Element:
      CheckIndex(operand.index);
      FUZZ_CHECK(IsName(operand.name));
      return;
    case Operand::Kind::Variable:
      FUZZ_CHECK(IsName(operand.name));
      return;
    case Operand::Kind::Call:
      break;
  }
  FUZZ_CHECK(call_allowed);
  FUZZ_CHECK(operand.arguments.size() <= ARGUMENTS_MAX);
  for (const Operand& argument : operand.arguments) CheckOperand(argument, false);
}

// A sum of more than one term holds only integers and variables.
void CheckSum(const Sum& sum) {
  FUZZ_CHECK(!sum.empty() && sum.size() <= TERMS_MAX && !sum.front().minus);
  for (const Term& term : sum) {
    CheckOperand(term.operand, sum.size() == 1);
    if (sum.size() > 1) {
      FUZZ_CHECK(term.operand.kind == Operand::Kind::Integer ||
                 term.operand.kind == Operand::Kind::Variable);
    }
  }
}

void CheckTarget(const Target& target) {
  FUZZ_CHECK(IsName(target.name));
  CheckIndex(target.first);
  CheckIndex(target.last);
  // An index variable's value is known only when the command runs.
  if (target.first.variable.empty() && target.last.variable.empty()) {
    FUZZ_CHECK(target.first.literal <= target.last.literal);
  }
}

void CheckCommand(const Command& command) {
  if (const auto* define = std::get_if<Define>(&command)) {
    FUZZ_CHECK(IsName(define->name));
    CheckSum(define->value);
  } else if (const auto* array = std::get_if<DefineArray>(&command)) {
    FUZZ_CHECK(IsName(array->name));
  } else if (const auto* set = std::get_if<Set>(&command)) {
    CheckTarget(set->target);
    FUZZ_CHECK(set->target.kind != Target::Kind::Range);
    CheckSum(set->value);
  } else if (const auto* show = std::get_if<Show>(&command)) {
    CheckTarget(show->target);
  } else if (const auto* invoke = std::get_if<Invoke>(&command)) {
    FUZZ_CHECK(invoke->call.kind == Operand::Kind::Call);
    CheckOperand(invoke->call, true);
  } else if (const auto* expect = std::get_if<Expectation>(&command)) {
    FUZZ_CHECK(expect->left.kind != Operand::Kind::Integer &&
               expect->left.kind != Operand::Kind::Text);
    CheckOperand(expect->left, true);
    CheckOperand(expect->right, false);
  } else if (const auto* read = std::get_if<Read>(&command)) {
    FUZZ_CHECK(!read->file.empty());
  } else if (const auto* help = std::get_if<Help>(&command)) {
    // help notes is help's own topic, not a command's.
    FUZZ_CHECK(help->command.empty() || help->command == HELP_NOTES ||
               !HelpFor(help->command).empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ParseResult result = ParseLine(line);
  if (!result.error.empty()) {
    FUZZ_CHECK(std::holds_alternative<Nothing>(result.command));
    FUZZ_CHECK(Printable(result.error));
    return 0;
  }
  CheckCommand(result.command);
  return 0;
}

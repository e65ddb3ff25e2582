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
  if (name.empty() || name.size() > kNameMax) return false;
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
  FUZZ_CHECK(define != nullptr && define->value.text == text);
}

void CheckCall(const Call& call) {
  FUZZ_CHECK(call.arguments.size() <= kArgumentsMax);
  for (const Argument& argument : call.arguments) {
    if (argument.kind == Argument::Kind::Text) CheckText(argument.text);
    if (argument.kind == Argument::Kind::Variable) FUZZ_CHECK(IsName(argument.name));
  }
}

void CheckValue(const Value& value) {
  if (value.kind == Value::Kind::Text) CheckText(value.text);
  if (value.kind == Value::Kind::Variable) FUZZ_CHECK(IsName(value.name));
  if (value.kind == Value::Kind::Call) CheckCall(value.call);
}

void CheckTarget(const Target& target) {
  FUZZ_CHECK(IsName(target.name));
  if (!target.first_variable.empty()) FUZZ_CHECK(IsName(target.first_variable));
  if (!target.last_variable.empty()) FUZZ_CHECK(IsName(target.last_variable));
  // An index variable's value is known only when the command runs.
  if (target.first_variable.empty() && target.last_variable.empty()) {
    FUZZ_CHECK(target.first <= target.last);
  }
}

void CheckCommand(const Command& command) {
  if (const auto* define = std::get_if<Define>(&command)) {
    FUZZ_CHECK(IsName(define->name));
    CheckValue(define->value);
  } else if (const auto* array = std::get_if<DefineArray>(&command)) {
    FUZZ_CHECK(IsName(array->name));
  } else if (const auto* set = std::get_if<Set>(&command)) {
    CheckTarget(set->target);
    FUZZ_CHECK(set->target.kind != Target::Kind::Range);
    CheckValue(set->value);
  } else if (const auto* show = std::get_if<Show>(&command)) {
    CheckTarget(show->target);
  } else if (const auto* call = std::get_if<Call>(&command)) {
    CheckCall(*call);
  } else if (const auto* expect = std::get_if<Expectation>(&command)) {
    if (expect->is_call) {
      CheckCall(expect->call);
    } else {
      CheckTarget(expect->target);
      FUZZ_CHECK(expect->target.kind != Target::Kind::Range);
    }
    FUZZ_CHECK(expect->expected.kind == Value::Kind::Integer ||
               expect->expected.kind == Value::Kind::Text);
    CheckValue(expect->expected);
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

#include "call_notes.h"

#include <cstring>
#include <string_view>

#include "call_trace.h"
#include "element_addressing.h"
#include "host_variables.h"
#include "text_format.h"

namespace {

VarRef RefOf(const QvxCall& call) {
  VarRef ref;
  std::memcpy(&ref, call.ref, sizeof ref);
  return ref;
}

const char* TypeName(int32_t type) {
  if (type == TYPE_STRING) return "a text";
  if (type == TYPE_INTEGER) return "an integer";
  return "of an unknown type";
}

std::string ArgumentNote(Function function, const std::vector<HostValue>& arguments) {
  const bool user5 = function == Function::User5;
  const std::string function_name = user5 ? "User5" : "User6";
  const std::string takes = user5 ? " takes the array's name (a text) and a count (an integer)"
                                  : " takes the names of a variable and of an array (two texts)";
  if (arguments.size() < 2) {
    return function_name + " got " + std::to_string(arguments.size()) +
           (arguments.size() == 1 ? " argument; it" : " arguments; it") + takes;
  }
  const int32_t wanted[2] = {TYPE_STRING, user5 ? TYPE_INTEGER : TYPE_STRING};
  for (size_t i = 0; i < 2; ++i) {
    if (arguments[i].type != wanted[i]) {
      std::string note =
          "argument " + std::to_string(i + 1) + " is " + TypeName(arguments[i].type) + "; ";
      note += function_name;
      return note + takes;
    }
  }
  return {};
}

bool IsPlainName(std::u16string_view name) {
  if (name.empty() || name.size() > QVX_NAME_MAX) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool letter = c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

std::string Narrow(std::u16string_view name) {
  return std::string(name.begin(), name.end());  // a plain name is ASCII
}

// What in NAME[INDEX] the host cannot take, or "" when it is not that.
std::string WhyNoElement(std::u16string_view base, std::u16string_view index) {
  const VariableKind kind = KindOf(std::u16string(base));
  if (kind == VariableKind::None) return "there is no variable " + Narrow(base);
  if (kind != VariableKind::Array) return Narrow(base) + " is not an array";
  if (IsPlainName(index)) {
    const VariableKind index_kind = KindOf(std::u16string(index));
    if (index_kind == VariableKind::None) return "there is no variable " + Narrow(index);
    if (index_kind != VariableKind::Integer) {
      return "the index variable " + Narrow(index) + " is not an integer variable";
    }
    return {};
  }
  return "an index is a literal 0 to " + std::to_string(INDEX_WORD_HIGHEST) +
         " or an integer variable";
}

std::string NoVariable(const QvxCall& call) {
  const char16_t* end = std::char_traits<char16_t>::find(call.name, QVX_NAME_LOG, u'\0');
  const std::u16string_view name(call.name, end ? static_cast<size_t>(end - call.name) : 0);
  // The log keeps only the start of a long name.
  const bool cut = name.size() == QVX_NAME_LOG - 1;
  std::string note = QuoteText(name) + (cut ? "... names no variable" : " names no variable");
  if (cut) return note;
  const size_t open = name.find(u'[');
  if (open == std::u16string_view::npos) return note;
  if (!IsPlainName(name.substr(0, open)) || name.back() != u']') return note;
  const std::string why =
      WhyNoElement(name.substr(0, open), name.substr(open + 1, name.size() - open - 2));
  return why.empty() ? note : note + ": " + why;
}

bool MovesElement(const QvxCall& call, uint16_t array) {
  return (call.op == QVX_OP_QVREADINT || call.op == QVX_OP_QVWRITEINT2) &&
         RefOf(call).number == array && RefOf(call).index <= 0;
}

// After a definition was found and no element moved: where the run began.
std::string NoElement(Function function, const std::vector<HostValue>& arguments,
                      const std::vector<QvxCall>& log, size_t find) {
  const VarRef array = RefOf(log[find]);
  int32_t start = -array.index;
  std::string from;
  if (array.index > 0) {
    for (size_t i = find + 1; i < log.size(); ++i) {
      if (log[i].op == QVX_OP_QVREADINT && RefOf(log[i]).number == array.index) {
        start = log[i].result;
        break;
      }
    }
    from = " (from " + VariableName(array.index) + ")";
  }
  if (start < 0 || start > INDEX_WORD_HIGHEST) {
    return "the start index " + std::to_string(start) + from +
           " is outside what an element reference can hold, 0 to " +
           std::to_string(INDEX_WORD_HIGHEST);
  }
  const std::string name = VariableName(array.number);
  const int32_t highest = Describe(Widen(name)).highest;
  if (start > highest) {
    return "the start index " + std::to_string(start) + from + " is above the highest index of " +
           name + ", " + std::to_string(highest);
  }
  if (function == Function::User5 && arguments[1].integer <= 0) {
    return "a count of " + std::to_string(arguments[1].integer) + " reads no element";
  }
  return {};
}

}  // namespace

std::string NoteOnCall(Function function, const std::vector<HostValue>& arguments,
                       const std::vector<QvxCall>& log) {
  if (log.empty()) return ArgumentNote(function, arguments);
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].op == QVX_OP_DBGETVAR && log[i].result == 0) return NoVariable(log[i]);
    if (log[i].op != QVX_OP_QVFINDVAR) continue;
    if (log[i].result == 0) {
      return VariableName(RefOf(log[i]).number) + " has no definition (QVFindVar gives 0)";
    }
    for (size_t j = i + 1; j < log.size(); ++j) {
      if (MovesElement(log[j], RefOf(log[i]).number)) return {};
    }
    return NoElement(function, arguments, log, i);
  }
  return {};
}

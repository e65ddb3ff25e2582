#include "session.h"

#include <cstdio>
#include <vector>

#include "call_notes.h"
#include "crash_guard.h"
#include "host_variables.h"
#include "quorvex_api.h"
#include "text_format.h"

static_assert(kNameMax == QVX_NAME_MAX, "the parser takes the names the host takes");

namespace {

constexpr size_t kArgumentTextMax = HOST_TEXT_UNITS - 1;

const char* FunctionName(Function function) {
  return function == Function::User5 ? "User5" : "User6";
}

std::string Hex(int32_t value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(value));
  return hex;
}

std::string Units(size_t count) {
  return "(" + std::to_string(count) + (count == 1 ? " unit)" : " units)");
}

std::string TextTooLong(size_t units, size_t room, const char* where) {
  return "a text of " + std::to_string(units) + " units does not fit " + where + " (at most " +
         std::to_string(room) + ")";
}

std::string WrongKind(const std::string& name, VariableKind kind) {
  switch (kind) {
    case VariableKind::None:
      return "unknown variable " + name;
    case VariableKind::Integer:
      return name + " is an integer variable, not an array";
    case VariableKind::Text:
      return name + " is a text variable, not an array";
    case VariableKind::Array:
      break;
  }
  return name + " is an array; name one element, as in " + name + "[0]";
}

std::string Element(const std::string& name, int32_t index) {
  return name + "[" + std::to_string(index) + "]";
}

// A text for the host's database or for a host value, or why it cannot be.
std::string CheckText(const std::u16string& text, size_t room, const char* where) {
  return text.size() > room ? TextTooLong(text.size(), room, where) : "";
}

// Why a value cannot go into `what` (a variable or an element), or "".
std::string TypeClash(const std::string& what, bool wants_text, const Value& value,
                      bool gave_text) {
  if (gave_text == wants_text) return {};
  std::string takes = what + (wants_text ? " takes a text" : " takes a number");
  if (value.kind == Value::Kind::Variable) {
    return value.name + (gave_text ? " is a text, but " : " is an integer, but ") + takes;
  }
  if (value.kind != Value::Kind::Call) return takes;
  return std::string(FunctionName(value.call.function)) +
         (gave_text ? " gave a text, but " : " gave an integer, but ") + takes;
}

constexpr const char* kHelp = R"(commands, one per line ('#' starts a comment):
  int N = 5                  define an integer variable (or redefine one)
  text T = "Caf\u00E9"       define a text variable; escapes \" \\ \n \t \uXXXX
  array A[99]                define an array, elements 0 to 99, all 0
  array B[9] undefined       an array whose name resolves but has no definition
  set N = 7                  set a variable or one element: set A[3] = 0x4241
  show A[0..4]               show a variable, an element or a range of elements
  User6("T", "A[10]")        call the plug-in: text, integer or variable arguments
  User5("A[IDX]", N)         (the array name carries a literal or variable index)
  set T = User5("A[10]", 3)  keep what a call gives; int M = N copies a variable
  show A[I], set A[I] = 1    an index variable in place of a literal index
  expect N == 3              the line fails unless it holds: a variable, an
  expect A[I] == 0x6548      element or a call on the left, a number or a
  expect User5("A", 1) == "" text on the right
  trace on | trace off       print every host operation the plug-in makes
  host readstring normal | untouched | unterminated | filled
                             how the host's QVReadString behaves
  quit | exit                stop here
)";

}  // namespace

void Session::Start() {
  QvxReset();
  trace_ = false;
}

std::string Session::Run(const Command& command) {
  return std::visit([this](const auto& each) { return Run(each); }, command);
}

std::string Session::Run(const Define& define) {
  Evaluated value;
  if (std::string error = Evaluate(define.value, value); !error.empty()) return error;
  const bool wants_text = define.type == Define::Type::Text;
  if (std::string error = TypeClash(define.name, wants_text, define.value, value.is_text);
      !error.empty()) {
    return error;
  }
  const std::u16string name = Widen(define.name);
  int32_t number = 0;
  if (wants_text) {
    if (std::string error = CheckText(value.text, QVX_TEXT_MAX, "a host text variable");
        !error.empty()) {
      return error;
    }
    number = QvxDefineText(name.c_str(), value.text.c_str());
  } else {
    number = QvxDefineInt(name.c_str(), value.integer);
  }
  if (number == 0) return "the host cannot take another variable";
  return {};
}

std::string Session::Run(const DefineArray& array) {
  if (array.highest < 0 || array.highest > QVX_HIGHEST_MAX) {
    return "the highest index of an array is 0 to " + std::to_string(QVX_HIGHEST_MAX);
  }
  const int32_t number =
      QvxDefineArray(Widen(array.name).c_str(), array.highest, array.has_definition ? 1 : 0);
  if (number == 0) return "the host cannot take another variable";
  return {};
}

std::string Session::Run(const Set& set) {
  if (set.target.kind == Target::Kind::Variable) return SetVariable(set.target.name, set.value);
  return SetElement(set.target, set.value);
}

std::string Session::SetVariable(const std::string& name, const Value& value) {
  const std::u16string wide = Widen(name);
  const VariableKind kind = KindOf(wide);
  if (kind == VariableKind::None) return "unknown variable " + name;
  if (kind == VariableKind::Array) {
    return name + " is an array; set one element, as in set " + name + "[0] = 1";
  }
  const bool is_text = kind == VariableKind::Text;
  Evaluated evaluated;
  if (std::string error = Evaluate(value, evaluated); !error.empty()) return error;
  if (std::string error = TypeClash(name, is_text, value, evaluated.is_text); !error.empty()) {
    return error;
  }
  if (!is_text) {
    QvxSetInt(wide.c_str(), evaluated.integer);
    return {};
  }
  if (std::string error = CheckText(evaluated.text, QVX_TEXT_MAX, "a host text variable");
      !error.empty()) {
    return error;
  }
  QvxSetText(wide.c_str(), evaluated.text.c_str());
  return {};
}

namespace {

// The value of an index variable, or why there is none.
std::string ReadIndex(const std::string& variable, int32_t& index) {
  if (variable.empty()) return {};
  const std::u16string name = Widen(variable);
  const VariableKind kind = KindOf(name);
  if (kind == VariableKind::None) return "unknown variable " + variable;
  if (kind != VariableKind::Integer) return "the index " + variable + " is not an integer variable";
  QvxGetInt(name.c_str(), &index);
  return {};
}

// The target with the values of its index variables in place.
std::string ResolveIndices(const Target& target, Target& resolved) {
  resolved = target;
  if (std::string error = ReadIndex(target.first_variable, resolved.first); !error.empty()) {
    return error;
  }
  if (std::string error = ReadIndex(target.last_variable, resolved.last); !error.empty()) {
    return error;
  }
  if (resolved.last < resolved.first) {
    return "the range " + target.name + "[" + std::to_string(resolved.first) + ".." +
           std::to_string(resolved.last) + "] is empty";
  }
  return {};
}

// Why the elements target.first to target.last cannot be reached, or "".
std::string CheckElements(const Target& target) {
  const QvxVarInfo info = Describe(Widen(target.name));
  const auto kind = static_cast<VariableKind>(info.kind);
  if (kind != VariableKind::Array) return WrongKind(target.name, kind);
  const int32_t highest = info.highest;
  const int32_t outside = target.first < 0 ? target.first : target.last;
  if (outside >= 0 && outside <= highest) return {};
  return Element(target.name, outside) + " is outside " + target.name + "[0.." +
         std::to_string(highest) + "]";
}

}  // namespace

std::string Session::SetElement(const Target& given, const Value& value) {
  Target target;
  if (std::string error = ResolveIndices(given, target); !error.empty()) return error;
  if (std::string error = CheckElements(target); !error.empty()) return error;
  Evaluated evaluated;
  if (std::string error = Evaluate(value, evaluated); !error.empty()) return error;
  const std::string element = Element(target.name, target.first);
  if (std::string error = TypeClash(element, false, value, evaluated.is_text); !error.empty()) {
    return error;
  }
  QvxSetElement(Widen(target.name).c_str(), target.first, evaluated.integer);
  return {};
}

std::string Session::Run(const Show& show) {
  if (show.target.kind != Target::Kind::Variable) return ShowElements(show.target);
  const std::string& name = show.target.name;
  const std::u16string wide = Widen(name);
  const QvxVarInfo info = Describe(wide);
  switch (static_cast<VariableKind>(info.kind)) {
    case VariableKind::None:
      return "unknown variable " + name;
    case VariableKind::Integer: {
      int32_t value = 0;
      QvxGetInt(wide.c_str(), &value);
      out_ << "  " << name << " = " << value << " (" << Hex(value) << ")\n";
      break;
    }
    case VariableKind::Text: {
      const std::u16string text = TextOf(wide);
      out_ << "  " << name << " = " << QuoteText(text) << " " << Units(text.size()) << "\n";
      break;
    }
    case VariableKind::Array:
      out_ << "  " << name << " = array [0.." << info.highest << "]"
           << (info.has_definition != 0 ? "" : ", no definition") << "\n";
      break;
  }
  return {};
}

// One line per element: index, decimal, hex, and the characters of the low
// and the high byte, which is what User5 turns the element into.
std::string Session::ShowElements(const Target& given) {
  Target target;
  if (std::string error = ResolveIndices(given, target); !error.empty()) return error;
  if (std::string error = CheckElements(target); !error.empty()) return error;
  const std::u16string name = Widen(target.name);
  const size_t width = Element(target.name, target.last).size();
  for (int32_t index = target.first; index <= target.last; ++index) {
    int32_t value = 0;
    QvxGetElement(name.c_str(), index, &value);
    const std::string element = Element(target.name, index);
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "%11d", value);
    out_ << "  " << element << std::string(width - element.size(), ' ') << " = " << decimal << "  "
         << Hex(value) << "  " << QuoteUnit(static_cast<char16_t>(value & 0xFF)) << " "
         << QuoteUnit(static_cast<char16_t>((value >> 8) & 0xFF)) << "\n";
  }
  return {};
}

std::string Session::Run(const Call& call) {
  Evaluated ignored;
  return Invoke(call, ignored);
}

namespace {

std::string Shown(bool is_text, int32_t integer, const std::u16string& text) {
  return is_text ? QuoteText(text) : std::to_string(integer) + " (" + Hex(integer) + ")";
}

}  // namespace

std::string Session::Run(const Expectation& expect) {
  Evaluated got;
  std::string error;
  if (expect.is_call) {
    error = Invoke(expect.call, got);
  } else if (expect.target.kind == Target::Kind::Variable) {
    error = ReadVariable(expect.target.name, got);
  } else {
    Target target;
    error = ResolveIndices(expect.target, target);
    if (error.empty()) error = CheckElements(target);
    if (error.empty()) QvxGetElement(Widen(target.name).c_str(), target.first, &got.integer);
  }
  if (!error.empty()) return error;
  const Value& wanted = expect.expected;
  const bool wants_text = wanted.kind == Value::Kind::Text;
  if (wants_text == got.is_text &&
      (wants_text ? got.text == wanted.text : got.integer == wanted.integer)) {
    return {};
  }
  return "expected " + Shown(wants_text, wanted.integer, wanted.text) + ", got " +
         Shown(got.is_text, got.integer, got.text);
}

std::string Session::Run(const Trace& trace) {
  trace_ = trace.on;
  return {};
}

std::string Session::Run(const ReadStringMode& mode) {
  switch (mode.mode) {
    case ReadStringMode::Mode::Normal:
      QvxSetReadStringMode(QVX_READSTRING_NORMAL);
      break;
    case ReadStringMode::Mode::Untouched:
      QvxSetReadStringMode(QVX_READSTRING_UNTOUCHED);
      break;
    case ReadStringMode::Mode::Unterminated:
      QvxSetReadStringMode(QVX_READSTRING_FILL_NO_NUL);
      break;
    case ReadStringMode::Mode::Filled:
      QvxSetReadStringMode(QVX_READSTRING_FILLED);
      break;
  }
  return {};
}

std::string Session::Run(const Help&) {
  out_ << kHelp;
  return {};
}

std::string Session::Evaluate(const Value& value, Evaluated& evaluated) {
  switch (value.kind) {
    case Value::Kind::Integer:
      evaluated.integer = value.integer;
      return {};
    case Value::Kind::Text:
      evaluated.is_text = true;
      evaluated.text = value.text;
      return {};
    case Value::Kind::Variable:
      return ReadVariable(value.name, evaluated);
    case Value::Kind::Call:
      break;
  }
  return Invoke(value.call, evaluated);
}

std::string Session::ReadVariable(const std::string& name, Evaluated& evaluated) {
  const std::u16string wide = Widen(name);
  switch (KindOf(wide)) {
    case VariableKind::None:
      return "unknown variable " + name;
    case VariableKind::Integer:
      QvxGetInt(wide.c_str(), &evaluated.integer);
      return {};
    case VariableKind::Text:
      evaluated.is_text = true;
      evaluated.text = TextOf(wide);
      return {};
    case VariableKind::Array:
      break;
  }
  return name + " is an array; name one element, as in " + name + "[0]";
}

std::string Session::MakeArgument(const Argument& argument, size_t position, HostValue& value) {
  const std::string label = "argument " + std::to_string(position) + ": ";
  std::u16string text = argument.text;
  if (argument.kind == Argument::Kind::Integer) {
    QvxMakeInt(&value, argument.integer);
    return {};
  }
  if (argument.kind == Argument::Kind::Variable) {
    const std::u16string name = Widen(argument.name);
    const VariableKind kind = KindOf(name);
    if (kind == VariableKind::None) return label + "unknown variable " + argument.name;
    if (kind == VariableKind::Array) {
      return label + argument.name + " is an array; pass its name as a text, \"" + argument.name +
             "\"";
    }
    if (kind == VariableKind::Integer) {
      int32_t integer = 0;
      QvxGetInt(name.c_str(), &integer);
      QvxMakeInt(&value, integer);
      return {};
    }
    text = TextOf(name);
  }
  if (std::string error = CheckText(text, kArgumentTextMax, "a host value"); !error.empty()) {
    return label + error;
  }
  QvxMakeText(&value, text.c_str());
  return {};
}

// Calls the plug-in as the host does: an argument record each, a result
// record of the host's size (with a guard behind it), a clean call log.
std::string Session::Invoke(const Call& call, Evaluated& evaluated) {
  const UserFunction function =
      call.function == Function::User5 ? functions_.user5 : functions_.user6;
  if (!function) return std::string("no plug-in with ") + FunctionName(call.function);
  std::vector<HostValue> values(call.arguments.size());
  std::vector<HostValue*> pointers;
  for (size_t i = 0; i < values.size(); ++i) {
    if (std::string error = MakeArgument(call.arguments[i], i + 1, values[i]); !error.empty()) {
      return error;
    }
    pointers.push_back(&values[i]);
  }
  const std::vector<HostValue> arguments = values;  // as handed over, for the note
  QvxGuardedResult result;
  QvxPrepareResult(&result);
  QvxLogClear();
  const int32_t faults = QvxFaultCount();
  out_.flush();  // all before the call is out, should the call never return
  {
    const GuardedCall guard(where_, FunctionName(call.function));
    function(&result.value, static_cast<int32_t>(pointers.size()),
             pointers.empty() ? nullptr : pointers.data());
  }
  std::vector<QvxCall> log(static_cast<size_t>(QvxLogCount()));
  for (size_t i = 0; i < log.size(); ++i) QvxLogGet(static_cast<int32_t>(i), &log[i]);
  if (trace_) PrintTrace(log);
  std::string error = ReadResult(result.value, evaluated);
  if (const std::string note = NoteOnCall(call.function, arguments, log); !note.empty()) {
    out_ << "note: " << note << "\n";
  }
  if (!QvxResultGuardIntact(&result)) {
    error = "the plug-in wrote to the host's word of its result or past the record";
  }
  if (QvxFaultCount() > faults) {
    error = std::string("the plug-in misused the host") +
            (faults == 0 ? ": " : " again; the first time: ") + QvxFirstFault();
  }
  return error;
}

std::string Session::ReadResult(const HostValue& result, Evaluated& evaluated) {
  if (result.type == TYPE_INTEGER) {
    evaluated.integer = result.integer;
    out_ << "= integer " << result.integer << "\n";
    return {};
  }
  if (result.type != TYPE_STRING) {
    out_ << "= type " << result.type << ", word " << Hex(result.integer) << "\n";
    return "the plug-in gave a result of unknown type " + std::to_string(result.type);
  }
  const char16_t* end = std::char_traits<char16_t>::find(result.text, HOST_TEXT_UNITS, u'\0');
  if (!end) {
    out_ << "= text without its NUL\n";
    return "the plug-in's text result is not NUL-terminated within its room";
  }
  evaluated.is_text = true;
  evaluated.text.assign(result.text, end);
  out_ << "= text " << QuoteText(evaluated.text) << " " << Units(evaluated.text.size()) << "\n";
  return {};
}

void Session::PrintTrace(const std::vector<QvxCall>& log) {
  for (const QvxCall& call : log) out_ << "  " << FormatHostCall(call) << "\n";
}

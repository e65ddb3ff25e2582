// Carries out each parsed command on the stand-in host and the plug-in, and
// prints what it shows.
#include "session.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "call_notes.h"
#include "command_parser.h"
#include "crash_guard.h"
#include "host_variables.h"
#include "line_error.h"
#include "quorvex_api.h"
#include "stop_request.h"
#include "text_format.h"

namespace {

// One unit less than a host value's room, kept free for the NUL that ends the text.
constexpr size_t ARGUMENT_TEXT_MAX = HOST_TEXT_UNITS - 1;
constexpr const char* HOST_FULL = "the host cannot take another variable";

// The cast gives %X the unsigned value it takes, so -1 comes out as 0xFFFFFFFF. Ten characters and
// the NUL fit the 16 of the buffer.
std::string Hex(int32_t value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(value));
  return hex;
}

std::string Units(size_t count) {
  return "(" + std::to_string(count) + (count == 1 ? " unit)" : " units)");
}

// A text for the host's database or for a host value.
void CheckText(const std::u16string& text, size_t room, const char* where) {
  // A text of exactly room units still fits; Fail leaves the command by a LineError, which
  // Session::Run turns into the message.
  if (text.size() > room) {
    Fail("a text of " + std::to_string(text.size()) + " units does not fit " + where +
         " (at most " + std::to_string(room) + ")");
  }
}

// Meant for operands already evaluated to a literal: whatever is not a Text is then taken for an
// integer by the callers.
bool IsText(const Operand& literal) {
  return literal.kind == Operand::Kind::Text;
}

// An integer is given both ways, so 255 reads "255 (0x000000FF)".
std::string Shown(const Operand& literal) {
  return IsText(literal) ? QuoteText(literal.text)
                         : std::to_string(literal.integer) + " (" + Hex(literal.integer) + ")";
}

// An array as show and vars print it: its elements, and whether QVFindVar
// finds it.
std::string ArrayShown(const std::string& name, const VariableInfo& info) {
  return "array " + RangeName("", 0, HighestOf(name)) +
         (info.has_definition ? "" : ", no definition");
}

// What a value of the wrong kind came from, for the message.
std::string Source(const Operand& operand) {
  // A literal has no name to give and ends as ""; CheckKind sorts literals out before it asks.
  if (operand.kind == Operand::Kind::Variable) return operand.name;
  if (operand.kind == Operand::Kind::Element) return ElementName(operand.name, operand.index);
  return operand.kind == Operand::Kind::Call ? FunctionName(operand.function) : "";
}

// Fails unless a value of the given kind can go into `what`.
void CheckKind(const std::string& what, bool wants_text, const Sum& value, const Operand& got) {
  // got is the evaluated value and decides; value is the sum as written, and serves only to word
  // the message.
  if (IsText(got) == wants_text) return;
  const std::string takes = what + (wants_text ? " takes a text" : " takes a number");
  const Operand& from = value.front().operand;
  // A sum of several terms or a plain literal has no single source to name, so the message stops
  // at "x takes a number". A lone text variable t gets "t is a text, but x takes a number".
  if (value.size() > 1 || from.kind == Operand::Kind::Integer || IsText(from)) Fail(takes);
  const char* verb = from.kind == Operand::Kind::Call ? " gave " : " is ";
  Fail(Source(from) + verb + (IsText(got) ? "a text, but " : "an integer, but ") + takes);
}

// Lines of help: the command as written, then what it does, in a column
// two blanks after the longest of the whole table, whichever are shown.
void PrintHelp(std::ostream& out, const std::vector<HelpLine>& table,
               const std::vector<HelpLine>& lines) {
  size_t widest = 0;
  for (const HelpLine& each : table) widest = std::max(widest, each.usage.size());
  for (const HelpLine& line : lines) {
    // The subtraction is unsigned, so the lines shown have to come from table: a usage more than
    // two longer than widest would wrap round to a huge padding.
    out << "  " << line.usage << std::string(widest + 2 - line.usage.size(), ' ') << line.what
        << "\n";
  }
}

// A text is shown whole up to WHOLE units, beyond that as its first PIECE
// units, so that a line that shows it stays short.
constexpr size_t WHOLE = 32;
constexpr size_t PIECE = 24;

// A value as an expectation's message shows it, a long text shortened.
std::string Brief(const Operand& value) {
  if (!IsText(value) || value.text.size() <= WHOLE) return Shown(value);
  return QuoteText(value.text.substr(0, PIECE)) + "... " + Units(value.text.size());
}

// Where two texts first differ, both lengths, and a short piece of each
// from a little before there.
std::string TextMismatch(const std::u16string& wanted, const std::u16string& got) {
  constexpr size_t BEFORE = 8;
  size_t at = 0;
  while (at < wanted.size() && at < got.size() && wanted[at] == got[at]) ++at;
  const std::string where = "first difference at unit " + std::to_string(at + 1);
  if (wanted.size() <= WHOLE && got.size() <= WHOLE) {
    return "expected " + QuoteText(wanted) + " " + Units(wanted.size()) + ", got " +
           QuoteText(got) + " " + Units(got.size()) + ", " + where;
  }
  const size_t from = at > BEFORE ? at - BEFORE : 0;
  const auto piece = [from](const std::u16string& text) {
    if (from >= text.size()) return std::string("end of text");
    return std::string(from > 0 ? "..." : "") + QuoteText(text.substr(from, PIECE)) +
           (from + PIECE < text.size() ? "..." : "");
  };
  return "expected " + std::to_string(wanted.size()) + " units, got " + std::to_string(got.size()) +
         ", " + where + ": expected " + piece(wanted) + ", got " + piece(got);
}

std::string KindName(const Operand& value) {
  return IsText(value) ? "a text" : "an integer";
}

std::string Mismatch(const Operand& wanted, const Operand& got) {
  if (IsText(wanted)) return TextMismatch(wanted.text, got.text);
  return "expected " + Shown(wanted) + ", got " + Shown(got);
}

}  // namespace

// Puts back the host and the trace switch only; the notes stay until the next Run, and where_
// until the next At.
void Session::Start() {
  QvxReset();
  trace_ = false;
}

std::string Session::Run(const Command& command) {
  // Cleared before the command and again on failure, so notes() only has those of a command that
  // ran through. An expect whose call succeeds but whose comparison fails leaves none.
  notes_.clear();
  try {
    // The overload is picked by the command's own type. Each alternative needs a Run of its own:
    // without one it would convert back to a Command and this function would call itself without
    // end.
    std::visit([this](const auto& each) { Run(each); }, command);
  } catch (const LineError& error) {
    notes_.clear();
    return error.what();
  }
  return "";
}

void Session::Run(const Define& define) {
  const bool wants_text = define.type == Define::Type::Text;
  // Evaluated and checked before anything is defined, so a value of the wrong kind or length makes
  // no variable.
  const Operand value = Evaluate(define.value);
  CheckKind(define.name, wants_text, define.value, value);
  if (wants_text) CheckText(value.text, QVX_TEXT_MAX, "a host text variable");
  const bool defined = wants_text ? DefineTextVariable(define.name, value.text)
                                  : DefineIntVariable(define.name, value.integer);
  if (!defined) Fail(HOST_FULL);
}

void Session::Run(const DefineArray& array) {
  // The bound is the highest index, not a count: 0 is allowed and gives an array of one element.
  if (array.highest < 0 || array.highest > QVX_HIGHEST_MAX) {
    Fail("the highest index of an array is 0 to " + std::to_string(QVX_HIGHEST_MAX));
  }
  if (!DefineArrayVariable(array.name, array.highest, array.has_definition)) Fail(HOST_FULL);
}

void Session::Run(const Set& set) {
  const std::string& name = set.target.name;
  if (set.target.kind == Target::Kind::Element) {
    // The target is resolved before the value is evaluated, so a target that fails here does so
    // before a call in the value reaches the plug-in.
    const int32_t index = ElementsOf(set.target).first;
    const Operand value = Evaluate(set.value);
    // Elements hold integers only, hence the fixed false for wants_text.
    CheckKind(ElementName(name, index), false, set.value, value);
    SetElement(name, index, value.integer);
    return;
  }
  // Looked up first for two reasons: a whole array is refused before the value is evaluated, and
  // the kind decides what the value has to be.
  const VariableKind kind = KnownKind(name);
  if (kind == VariableKind::Array) {
    Fail(name + " is an array; set one element, as in set " + ElementName(name, 0) + " = 1");
  }
  const Operand value = Evaluate(set.value);
  CheckKind(name, kind == VariableKind::Text, set.value, value);
  if (kind == VariableKind::Integer) {
    SetInteger(name, value.integer);
    return;
  }
  CheckText(value.text, QVX_TEXT_MAX, "a host text variable");
  SetText(name, value.text);
}

// A variable as show prints it; an element or a range, one line each: index,
// decimal, hex, and the characters of the low and the high byte, which is
// what User5 turns the element into.
void Session::Run(const Show& show) {
  const std::string& name = show.target.name;
  if (show.target.kind == Target::Kind::Variable) {
    switch (KnownKind(name)) {
      case VariableKind::Integer:
        out_ << "  " << name << " = " << Shown(Literal(IntegerOf(name))) << "\n";
        break;
      case VariableKind::Text: {
        const std::u16string text = TextOf(name);
        out_ << "  " << name << " = " << QuoteText(text) << " " << Units(text.size()) << "\n";
        break;
      }
      default:
        out_ << "  " << name << " = " << ArrayShown(name, Lookup(name)) << "\n";
        break;
    }
    return;
  }
  const ElementRange range = ElementsOf(show.target);
  // The last index has the most digits, so its name is the widest; in a range up to 10, index 9
  // gets one blank of padding.
  const size_t width = ElementName(name, range.last).size();
  for (int32_t index = range.first; index <= range.last; ++index) {
    // Not asked before the first element, so that at least one line is printed and index - 1 in
    // the message names an element that was shown.
    if (index > range.first && StopRequested()) {
      Fail("show stopped by Ctrl-C after " + ElementName(name, index - 1));
    }
    const int32_t value = ElementOf(name, index);
    const std::string element = ElementName(name, index);
    char decimal[16];
    // Eleven columns hold the longest value, -2147483648, so the columns after it line up.
    std::snprintf(decimal, sizeof decimal, "%11d", value);
    // For 16961, which is 0x00004241, the low byte 0x41 shows as A and the next, 0x42, as B. The
    // upper 16 bits appear only in the numbers.
    out_ << "  " << element << std::string(width - element.size(), ' ') << " = " << decimal << "  "
         << Hex(value) << "  " << QuoteUnit(static_cast<char16_t>(value & 0xFF)) << " "
         << QuoteUnit(static_cast<char16_t>((value >> 8) & 0xFF)) << "\n";
  }
}

// Every variable on one line: its kind and value, an array by its highest
// index, a long text by its start.
void Session::Run(const Vars&) {
  constexpr size_t SHOWN = 40;
  const std::vector<std::string> names = VariableNames();
  if (names.empty()) out_ << "  (no variables)\n";
  for (const std::string& name : names) {
    const VariableInfo info = Lookup(name);
    out_ << "  " << name << " = ";
    if (info.kind == VariableKind::Integer) {
      out_ << "integer " << Shown(Literal(IntegerOf(name))) << "\n";
    } else if (info.kind == VariableKind::Text) {
      const std::u16string text = TextOf(name);
      // The count after the text is of the whole text, not of the piece shown.
      out_ << "text " << QuoteText(text.substr(0, SHOWN)) << (text.size() > SHOWN ? "..." : "")
           << " " << Units(text.size()) << "\n";
    } else {
      out_ << ArrayShown(name, info) << "\n";
    }
  }
}

void Session::Run(const Expectation& expect) {
  const Operand got = Evaluate(expect.left);
  const Operand wanted = Evaluate(expect.right);
  // Values of different kinds are never equal, and never what != means.
  if (IsText(got) != IsText(wanted))
    Fail("expected " + KindName(wanted) + ", got " + KindName(got) + ": " + Brief(got));
  const bool equal = IsText(got) ? got.text == wanted.text : got.integer == wanted.integer;
  if (expect.equal == equal) return;
  if (expect.equal) Fail(Mismatch(wanted, got));
  Fail("expected " + KindName(wanted) + " other than " + Brief(wanted) + ", got it");
}

void Session::Run(const ReadStringMode& mode) {
  QvxSetReadStringMode(mode.mode);
}

void Session::Run(const Help& help) {
  if (help.command == HELP_NOTES) {
    out_ << "notes after a call's result, each only where it explains the result or a\n"
            "loss; a limit of User5 only while its text had not ended (no zero byte):\n";
    PrintHelp(out_, NotesHelp(), NotesHelp());
    return;
  }
  if (help.command.empty()) out_ << "commands, one per line ('#' starts a comment):\n";
  PrintHelp(out_, HelpFor(""), HelpFor(help.command));
}

// nullopt for a whole array, which holds no one value.
std::optional<Operand> Session::Value(const Operand& operand) {
  switch (operand.kind) {
    case Operand::Kind::Integer:
    case Operand::Kind::Text:
      return operand;
    // The one case with side effects: evaluating the operand runs the plug-in and prints its
    // result, so an operand must not be evaluated twice.
    case Operand::Kind::Call:
      return Invoke(operand);
    default:
      return ValueOf(operand);
  }
}

Operand Session::Evaluate(const Operand& operand) {
  if (std::optional<Operand> value = Value(operand)) return *std::move(value);
  Fail(operand.name + " is an array; name one element, as in " + ElementName(operand.name, 0));
}

// Integers added and subtracted in 32 bits: leaving them is an error.
Operand Session::Evaluate(const Sum& sum) {
  // A lone term passes through as it is and may be a text; the integer rule starts with a second
  // term.
  if (sum.size() == 1) return Evaluate(sum.front().operand);
  int64_t total = 0;
  for (const Term& term : sum) {
    const Operand value = Evaluate(term.operand);
    if (IsText(value)) Fail(term.operand.name + " is a text; '+' and '-' take integers");
    total += term.minus ? -int64_t{value.integer} : int64_t{value.integer};
    // Checked after every term, so the order counts: 2147483647 + 1 - 1 fails at 2147483648,
    // although the end result would fit. It also keeps the 64-bit total itself far from overflow.
    if (total < INT32_MIN || total > INT32_MAX) {
      Fail("the sum leaves the 32 bits of an integer (" + std::to_string(total) + " so far)");
    }
  }
  return Literal(static_cast<int32_t>(total));
}

std::vector<HostValue> Session::MakeArguments(const std::vector<Operand>& arguments) {
  // Sized once, up front, and filled in place.
  std::vector<HostValue> values(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    const Operand& argument = arguments[i];
    try {
      // Value instead of Evaluate, so that a whole array gets advice that suits an argument: pass
      // its name as a text.
      const std::optional<Operand> given = Value(argument);
      if (!given) {
        Fail(argument.name + " is an array; pass its name as a text, \"" + argument.name + "\"");
      }
      const Operand& value = *given;
      if (IsText(value)) {
        CheckText(value.text, ARGUMENT_TEXT_MAX, "a host value");
        QvxMakeText(&values[i], value.text.c_str());
      } else {
        QvxMakeInt(&values[i], value.integer);
      }
    } catch (const LineError& error) {
      // Any failure above is thrown again with the argument's number in front, counted from 1.
      Fail("argument " + std::to_string(i + 1) + ": " + error.what());
    }
  }
  return values;
}

// Calls the plug-in as the host does: an argument record each, a result
// record of the host's size (with a guard behind it), a clean call log.
Operand Session::Invoke(const Operand& call) {
  const UserFunction function =
      call.function == Function::User5 ? functions_.user5 : functions_.user6;
  // Made before the log is cleared and the faults are counted, since an argument that is a call
  // would come through Invoke itself.
  std::vector<HostValue> values = MakeArguments(call.arguments);
  const std::vector<HostValue> arguments = values;  // as handed over, for the notes
  // These point into values, which must not grow or go away until the call has returned.
  std::vector<HostValue*> pointers;
  pointers.reserve(values.size());
  for (HostValue& value : values) pointers.push_back(&value);
  QvxGuardedResult result;
  QvxPrepareResult(&result);
  QvxLogClear();
  // Taken just before the call, as the count is not reset here: only a rise counts against this
  // call.
  const int32_t faults = QvxFaultCount();
  out_.flush();  // all before the call is out, should the call never return
  {
    // The block ends the guard right after the call, so the shell's own work below is not put down
    // to the plug-in.
    const GuardedCall guard(where_, FunctionName(call.function));
    function(&result.value, static_cast<int32_t>(pointers.size()),
             pointers.empty() ? nullptr : pointers.data());
  }
  std::vector<QvxCall> log(static_cast<size_t>(QvxLogCount()));
  // Cut to the number of records really copied, should that be fewer than the count announced.
  log.resize(static_cast<size_t>(QvxLogCopy(0, static_cast<int32_t>(log.size()), log.data())));
  if (trace_) {
    for (const QvxCall& made : log) out_ << "  " << FormatHostCall(made) << "\n";
  }
  std::string error;
  // The result, the trace and the notes are printed even when the call turns out bad; the failure
  // comes only after them.
  Operand got = ReadResult(result.value, error);
  const std::vector<std::string> call_notes = NotesOnCall(call.function, arguments, log);
  for (const std::string& note : call_notes) out_ << "note: " << note << "\n";
  // The checks run from mild to grave and each overwrites error, so a misuse of the host is
  // reported ahead of a damaged record, and that ahead of a malformed result.
  if (!QvxResultGuardIntact(&result)) {
    error = "the plug-in wrote to the host's word of its result or past the record";
  }
  if (QvxFaultCount() > faults) {
    // The text is that of the first fault on record. If there were faults before this call it
    // belongs to one of those, which the wording says.
    error = std::string("the plug-in misused the host") +
            (faults == 0 ? ": " : " again; the first time: ") + QvxFirstFault();
  }
  if (!error.empty()) Fail(error);
  // Appended, because one command can make several calls, as an expect with a call on each side
  // does.
  notes_.insert(notes_.end(), call_notes.begin(), call_notes.end());
  return got;
}

// Prints the result record; error says what is wrong with it, if anything.
Operand Session::ReadResult(const HostValue& result, std::string& error) {
  if (result.type == TYPE_INTEGER) {
    out_ << "= integer " << result.integer << "\n";
    return Literal(result.integer);
  }
  if (result.type != TYPE_STRING) {
    out_ << "= type " << result.type << ", word " << Hex(result.integer) << "\n";
    error = "the plug-in gave a result of unknown type " + std::to_string(result.type);
    // A placeholder: with error set, Invoke fails before this value can be used.
    return Literal(0);
  }
  // The search is bounded by the record's room, so a text without its NUL is reported instead of
  // being read past its end.
  const char16_t* end = std::char_traits<char16_t>::find(result.text, HOST_TEXT_UNITS, u'\0');
  if (!end) {
    out_ << "= text without its NUL\n";
    error = "the plug-in's text result is not NUL-terminated within its room";
    return Literal(std::u16string());
  }
  // Built from the start up to end, which leaves the NUL out of the text and of its unit count.
  Operand text = Literal(std::u16string(result.text, end));
  out_ << "= text " << QuoteText(text.text) << " " << Units(text.text.size()) << "\n";
  return text;
}

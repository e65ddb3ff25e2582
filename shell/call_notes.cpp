// The notes a call earns, worked out from the call log and the arguments.
#include "call_notes.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host_variables.h"
#include "text_format.h"
#include "utf.h"
#include "zeltext_limits.h"

namespace {

// Each note's wording beside what help notes says of it, in help's order.
// A {VALUE} in the wording stands for what the call gave, and help shows it
// without its braces; help shows only how a note begins.
const std::vector<NoteLine>& Lines() {
  static const std::string HIGHEST = std::to_string(INDEX_WORD_HIGHEST);
  static const std::string SOURCE = std::to_string(MAX_SOURCE_UNITS);
  static const std::string ELEMENTS = std::to_string(MAX_ELEMENTS);
  // The message a script's own use of the variable gets.
  static const std::string NOT_ARRAY = NotAnArray("{T}", VariableKind::Text);
  static const std::vector<NoteLine> LINES = {
      {Note::NoVariable, "{\"NAME\"} names no variable", "",
       "the host resolves the name to nothing; why, when it knows"},
      {Note::NoDefinition, "{A} has no definition", " (QVFindVar gives 0)",
       "the array has none (QVFindVar gives 0): nothing moves"},
      {Note::StartAbove, "the start index {N} is above", " the highest index of {A}, {H}",
       "the run starts past the array's highest index"},
      {Note::StartOutside, "the start index {N} is outside",
       " what an element reference can hold, 0 to " + HIGHEST,
       "the start is below 0 or above " + HIGHEST + ", what a reference holds"},
      {Note::NoElement, "a count of {N} reads no element", "", "User5 with a count of 0 or less"},
      {Note::ArgumentCount, "{User5} got {N arguments}", "; it takes {WHAT}",
       "fewer than the two arguments a function takes"},
      {Note::ArgumentType, "argument {N} is {a text}", "; {User5} takes {WHAT}",
       "an argument of the wrong type"},
      {Note::ArgumentsIgnored, "{N arguments} after the second", " ignored",
       "the arguments past the second are ignored"},
      {Note::SourceDropped, "{N characters} of the source",
       " past " + SOURCE + " dropped: User6 takes at most " + SOURCE,
       "User6 takes " + SOURCE + " characters: the rest are dropped"},
      {Note::RunEndedAtEnd, "the run ended at {A[N]}", ", the highest index of {A}: {TALLY}",
       "at the array's end, before User6's text or User5's count"},
      {Note::RunEndedAtReference, "the run ended after element",
       " " + HIGHEST + ", the highest an element reference can hold: {TALLY}",
       "the same at element " + HIGHEST + ", the highest a reference holds"},
      {Note::CountCapped, "a count of {N} is capped", " at " + ELEMENTS + " elements",
       "User5 reads at most " + ELEMENTS + " elements"},
      {Note::AboveByte, "character {N} of the source",
       ", {U+XXXX}, is above 255: it comes back changed",
       "the first character User6 stored above 255: it comes back changed"},
      {Note::NotArray, NOT_ARRAY.substr(0, NOT_ARRAY.find(',')),
       NOT_ARRAY.substr(NOT_ARRAY.find(',')), "User5 or User6 given a variable that is no array"},
  };
  return LINES;
}

// A {VALUE} of a note's wording, by its name ("N" for {N}), and what stands
// there.
struct Value {
  std::string name;
  std::string text;
};

std::string ValueNamed(const std::vector<Value>& values, const std::string& name,
                       const std::string& otherwise) {
  for (const Value& value : values) {
    if (value.name == name) return value.text;
  }
  return otherwise;
}

// The note's wording with each {VALUE} replaced by the value of its name; one
// that was not given stays as it is, for a test to see.
std::string Say(Note note, const std::vector<Value>& values) {
  std::string said;
  for (const NoteLine& line : Lines()) {
    if (line.note != note) continue;
    const std::string wording = line.begins + line.rest;
    for (size_t at = 0; at < wording.size(); ++at) {
      const size_t end = wording[at] == '{' ? wording.find('}', at) : std::string::npos;
      if (end == std::string::npos) {
        said += wording[at];
        continue;
      }
      said += ValueNamed(values, wording.substr(at + 1, end - at - 1),
                         wording.substr(at, end - at + 1));
      at = end;
    }
  }
  return said;
}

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

std::string Plural(int32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The count and types the function takes; "" when the arguments have them.
std::string ArgumentNote(Function function, const std::vector<HostValue>& arguments) {
  const bool user5 = function == Function::User5;
  const std::string name = FunctionName(function);
  const std::string takes = user5 ? "the array's name (a text) and a count (an integer)"
                                  : "the names of a variable and of an array (two texts)";
  if (arguments.size() < 2) {
    const auto count = static_cast<int32_t>(arguments.size());
    return Say(Note::ArgumentCount, {{"User5", name},
                                     {"N arguments", Plural(count, "argument", "arguments")},
                                     {"WHAT", takes}});
  }
  const int32_t wanted[2] = {TYPE_STRING, user5 ? TYPE_INTEGER : TYPE_STRING};
  for (size_t i = 0; i < 2; ++i) {
    if (arguments[i].type != wanted[i]) {
      return Say(Note::ArgumentType, {{"N", std::to_string(i + 1)},
                                      {"a text", TypeName(arguments[i].type)},
                                      {"User5", name},
                                      {"WHAT", takes}});
    }
  }
  return {};
}

// What the host said of a name it could not resolve.
std::string NoVariable(const QvxCall& call) {
  const char16_t* end = std::char_traits<char16_t>::find(call.name, QVX_NAME_LOG, u'\0');
  const std::u16string_view name(call.name, end ? static_cast<size_t>(end - call.name) : 0);
  // The log keeps only the start of a long name.
  if (call.name_cut != 0) return Say(Note::NoVariable, {{"\"NAME\"", QuoteText(name) + "..."}});
  std::string note = Say(Note::NoVariable, {{"\"NAME\"", QuoteText(name)}});
  // Past the syntax check a name is NAME or NAME[INDEX], in ASCII.
  const size_t open = name.find(u'[');
  const auto base = [&] { return std::string(name.begin(), name.begin() + open); };
  const auto index = [&] { return std::string(name.begin() + open + 1, name.end() - 1); };
  switch (call.detail) {
    case QVX_NAME_BAD_INDEX:
      return note + ": an index is a literal 0 to " + std::to_string(INDEX_WORD_HIGHEST) +
             " or an integer variable";
    case QVX_NAME_UNKNOWN:
      return open == std::u16string_view::npos ? note : note + ": there is no variable " + base();
    case QVX_NAME_NOT_ARRAY:
      return note + ": " + base() + " is not an array";
    case QVX_NAME_UNKNOWN_INDEX:
      return note + ": there is no variable " + index();
    case QVX_NAME_INDEX_NOT_INT:
      return note + ": the index variable " + index() + " is not an integer variable";
    default:
      return note;
  }
}

bool MovesElement(const QvxCall& call, uint16_t array) {
  return (call.op == QVX_OP_QVREADINT || call.op == QVX_OP_QVWRITEINT2) &&
         RefOf(call).number == array && RefOf(call).index <= 0;
}

// The run a call made on the array whose definition log[find] found.
struct Run {
  std::string array;
  int32_t start = 0;
  std::string from;  // " (from IDX)" for a start from an index variable
  int32_t highest = 0;
  int32_t moved = 0;
  bool text_ended = false;          // an element read held a zero byte
  const QvxCall* source = nullptr;  // User6's QVReadString
};

bool HasZeroByte(int32_t value) {
  return (value & 0xFF) == 0 || (value & 0xFF00) == 0;
}

Run RunOf(const std::vector<QvxCall>& log, size_t find) {
  Run run;
  const VarRef array = RefOf(log[find]);
  run.array = VariableName(array.number);
  run.start = -array.index;
  for (size_t i = find + 1; i < log.size(); ++i) {
    if (array.index > 0 && run.from.empty() && log[i].op == QVX_OP_QVREADINT &&
        RefOf(log[i]).number == array.index) {
      run.start = log[i].result;
      run.from = " (from " + VariableName(array.index) + ")";
    }
    if (!MovesElement(log[i], array.number)) continue;
    ++run.moved;
    if (log[i].op == QVX_OP_QVREADINT && HasZeroByte(log[i].result)) run.text_ended = true;
  }
  for (const QvxCall& call : log) {
    if (call.op == QVX_OP_QVREADSTRING && run.source == nullptr) run.source = &call;
  }
  const int32_t highest = HighestOf(run.array);
  run.highest = highest < 0 ? 0 : highest;
  return run;
}

// A run that reached no element: where it began.
std::string NoElement(const Run& run, int32_t count) {
  const std::string start = std::to_string(run.start) + run.from;
  if (run.start < 0 || run.start > INDEX_WORD_HIGHEST)
    return Say(Note::StartOutside, {{"N", start}});
  if (run.start > run.highest) {
    return Say(Note::StartAbove,
               {{"N", start}, {"A", run.array}, {"H", std::to_string(run.highest)}});
  }
  if (count <= 0) return Say(Note::NoElement, {{"N", std::to_string(count)}});
  return {};
}

// A run that stopped at a limit before it had all the elements it wanted.
std::string CutShort(const Run& run, int32_t wanted, const char* verb) {
  if (run.moved >= wanted) return {};
  // A faulty plug-in can read any start and still move elements.
  const int64_t last = int64_t{run.start} + run.moved - 1;
  const std::string tally =
      std::to_string(run.moved) + " of " + Plural(wanted, "element", "elements") + " " + verb;
  if (last == run.highest) {
    return Say(Note::RunEndedAtEnd,
               {{"A[N]", ElementName(run.array, run.highest)}, {"A", run.array}, {"TALLY", tally}});
  }
  if (last == INDEX_WORD_HIGHEST) return Say(Note::RunEndedAtReference, {{"TALLY", tally}});
  return {};
}

// The first unit above 255 among those User6 stored: it cannot come back.
std::string AboveByte(const QvxCall& read, int32_t stored) {
  const std::string name = VariableName(RefOf(read).number);
  if (RefOf(read).index != 0 || Lookup(name).kind != VariableKind::Text) return {};
  const std::u16string text = TextOf(name);
  for (size_t i = 0; i < text.size() && static_cast<int32_t>(i) < stored; ++i) {
    if (text[i] > 0xFF) {
      // A pair of surrogates is one character.
      const char32_t point = DecodeUtf16(std::u16string_view(text).substr(i)).point;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
      return Say(Note::AboveByte, {{"N", std::to_string(i + 1)}, {"U+XXXX", code}});
    }
  }
  return {};
}

// Junk behind the NUL leaves the text whole; the other misbehaving modes
// do not.
bool TextComesWhole() {
  const int32_t mode = QvxGetReadStringMode();
  return mode == QVX_READSTRING_NORMAL || mode == QVX_READSTRING_FILLED;
}

void Add(std::vector<std::string>& notes, std::string note) {
  if (!note.empty()) notes.push_back(std::move(note));
}

// The notes of a call whose arguments were right and whose array has a
// definition (log[find]).
void RunNotes(Function function, const std::vector<HostValue>& arguments,
              const std::vector<QvxCall>& log, size_t find, std::vector<std::string>& notes) {
  const Run run = RunOf(log, find);
  const std::string not_array = NotAnArray(run.array, Lookup(run.array).kind);
  Add(notes, not_array);
  const bool user5 = function == Function::User5;
  const int32_t count = user5 ? arguments[1].integer : 0;
  if (run.moved == 0) {
    Add(notes, NoElement(run, user5 ? count : 1));
    return;
  }
  if (user5) {
    // The text ended at a zero byte within what was read: the script has it
    // whole, whatever limit then stopped the run.
    if (run.text_ended) return;
    if (count > MAX_ELEMENTS) {
      notes.push_back(Say(Note::CountCapped, {{"N", std::to_string(count)}}));
    }
    if (not_array.empty()) {
      Add(notes, CutShort(run, count < MAX_ELEMENTS ? count : MAX_ELEMENTS, "read"));
    }
    return;
  }
  if (run.source == nullptr || !TextComesWhole()) return;
  const int32_t length = run.source->detail;
  if (length > MAX_SOURCE_UNITS) {
    const std::string dropped = Plural(length - MAX_SOURCE_UNITS, "character", "characters");
    notes.push_back(Say(Note::SourceDropped, {{"N characters", dropped}}));
  }
  const int32_t taken = length < MAX_SOURCE_UNITS ? length : MAX_SOURCE_UNITS;
  if (not_array.empty()) Add(notes, CutShort(run, (taken + 1) / 2, "written"));
  Add(notes, AboveByte(*run.source, 2 * run.moved));
}

}  // namespace

std::vector<std::string> NotesOnCall(Function function, const std::vector<HostValue>& arguments,
                                     const std::vector<QvxCall>& log) {
  std::vector<std::string> notes;
  if (std::string note = ArgumentNote(function, arguments); !note.empty()) return {note};
  if (arguments.size() > 2) {
    const auto past = static_cast<int32_t>(arguments.size() - 2);
    notes.push_back(
        Say(Note::ArgumentsIgnored, {{"N arguments", Plural(past, "argument", "arguments")}}));
  }
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].op == QVX_OP_DBGETVAR && log[i].result == 0) {
      notes.push_back(NoVariable(log[i]));
      break;
    }
    if (log[i].op != QVX_OP_QVFINDVAR) continue;
    if (log[i].result == 0) {
      notes.push_back(Say(Note::NoDefinition, {{"A", VariableName(RefOf(log[i]).number)}}));
    } else {
      RunNotes(function, arguments, log, i, notes);
    }
    break;
  }
  return notes;
}

const std::vector<NoteLine>& NoteLines() {
  return Lines();
}

std::string NoteBegins(const NoteLine& line) {
  std::string shown;
  for (const char c : line.begins) {
    if (c != '{' && c != '}') shown += c;
  }
  return shown;
}

const std::vector<HelpLine>& NotesHelp() {
  static const std::vector<std::string> BEGINS = [] {
    std::vector<std::string> begins;
    for (const NoteLine& line : Lines()) begins.push_back(NoteBegins(line));
    return begins;
  }();
  static const std::vector<HelpLine> HELP = [] {
    std::vector<HelpLine> help;
    for (size_t i = 0; i < Lines().size(); ++i) help.push_back({BEGINS[i], Lines()[i].when});
    return help;
  }();
  return HELP;
}

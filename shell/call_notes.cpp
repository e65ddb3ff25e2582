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
  const std::string function_name = FunctionName(function);
  const std::string takes = user5 ? " takes the array's name (a text) and a count (an integer)"
                                  : " takes the names of a variable and of an array (two texts)";
  if (arguments.size() < 2) {
    return function_name + " got " + std::to_string(arguments.size()) +
           (arguments.size() == 1 ? " argument; it" : " arguments; it") + takes;
  }
  const int32_t wanted[2] = {TYPE_STRING, user5 ? TYPE_INTEGER : TYPE_STRING};
  for (size_t i = 0; i < 2; ++i) {
    if (arguments[i].type != wanted[i]) {
      std::string note = "argument " + std::to_string(i + 1) + " is ";
      note += TypeName(arguments[i].type);
      note += "; ";
      note += function_name;
      return note + takes;
    }
  }
  return {};
}

// What the host said of a name it could not resolve.
std::string NoVariable(const QvxCall& call) {
  const char16_t* end = std::char_traits<char16_t>::find(call.name, QVX_NAME_LOG, u'\0');
  const std::u16string_view name(call.name, end ? static_cast<size_t>(end - call.name) : 0);
  // The log keeps only the start of a long name.
  if (name.size() == QVX_NAME_LOG - 1) return QuoteText(name) + "... names no variable";
  std::string note = QuoteText(name) + " names no variable";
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
  if (run.start < 0 || run.start > INDEX_WORD_HIGHEST) {
    return "the start index " + std::to_string(run.start) + run.from +
           " is outside what an element reference can hold, 0 to " +
           std::to_string(INDEX_WORD_HIGHEST);
  }
  if (run.start > run.highest) {
    return "the start index " + std::to_string(run.start) + run.from +
           " is above the highest index of " + run.array + ", " + std::to_string(run.highest);
  }
  if (count <= 0) return "a count of " + std::to_string(count) + " reads no element";
  return {};
}

// A run that stopped at a limit before it had all the elements it wanted.
std::string CutShort(const Run& run, int32_t wanted, const char* verb) {
  if (run.moved >= wanted) return {};
  // A faulty plug-in can read any start and still move elements.
  const int64_t last = int64_t{run.start} + run.moved - 1;
  const std::string tally = ": " + std::to_string(run.moved) + " of " +
                            Plural(wanted, "element", "elements") + " " + verb;
  if (last == run.highest) {
    return "the run ended at " + ElementName(run.array, run.highest) + ", the highest index of " +
           run.array + tally;
  }
  if (last == INDEX_WORD_HIGHEST) {
    return "the run ended after element " + std::to_string(INDEX_WORD_HIGHEST) +
           ", the highest an element reference can hold" + tally;
  }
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
      return "character " + std::to_string(i + 1) + " of the source, " + code +
             ", is above 255: it comes back changed";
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
      notes.push_back("a count of " + std::to_string(count) + " is capped at " +
                      std::to_string(MAX_ELEMENTS) + " elements");
    }
    if (not_array.empty()) {
      Add(notes, CutShort(run, count < MAX_ELEMENTS ? count : MAX_ELEMENTS, "read"));
    }
    return;
  }
  if (run.source == nullptr || !TextComesWhole()) return;
  const int32_t length = run.source->detail;
  if (length > MAX_SOURCE_UNITS) {
    notes.push_back(Plural(length - MAX_SOURCE_UNITS, "character", "characters") +
                    " of the source past " + std::to_string(MAX_SOURCE_UNITS) +
                    " dropped: User6 takes at most " + std::to_string(MAX_SOURCE_UNITS));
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
    notes.push_back(Plural(static_cast<int32_t>(arguments.size() - 2), "argument", "arguments") +
                    " after the second ignored");
  }
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].op == QVX_OP_DBGETVAR && log[i].result == 0) {
      notes.push_back(NoVariable(log[i]));
      break;
    }
    if (log[i].op != QVX_OP_QVFINDVAR) continue;
    if (log[i].result == 0) {
      notes.push_back(VariableName(RefOf(log[i]).number) +
                      " has no definition (QVFindVar gives 0)");
    } else {
      RunNotes(function, arguments, log, i, notes);
    }
    break;
  }
  return notes;
}

const std::vector<HelpLine>& NotesHelp() {
  static const std::string OUTSIDE = "the start is below 0 or above " +
                                     std::to_string(INDEX_WORD_HIGHEST) +
                                     ", what a reference holds";
  static const std::string DROPPED =
      "User6 takes " + std::to_string(MAX_SOURCE_UNITS) + " characters: the rest are dropped";
  static const std::string CAPPED =
      "User5 reads at most " + std::to_string(MAX_ELEMENTS) + " elements";
  static const std::string HIGHEST_REF = "the same at element " +
                                         std::to_string(INDEX_WORD_HIGHEST) +
                                         ", the highest a reference holds";
  static const std::vector<HelpLine> NOTES = {
      {"\"NAME\" names no variable", "the host resolves the name to nothing; why, when it knows"},
      {"A has no definition", "the array has none (QVFindVar gives 0): nothing moves"},
      {"the start index N is above", "the run starts past the array's highest index"},
      {"the start index N is outside", OUTSIDE},
      {"a count of N reads no element", "User5 with a count of 0 or less"},
      {"User5 got N arguments", "fewer than the two arguments a function takes"},
      {"argument N is a text", "an argument of the wrong type"},
      {"N arguments after the second", "the arguments past the second are ignored"},
      {"N characters of the source", DROPPED},
      {"the run ended at A[N]", "at the array's end, before User6's text or User5's count"},
      {"the run ended after element", HIGHEST_REF},
      {"a count of N is capped", CAPPED},
      {"character N of the source",
       "the first character User6 stored above 255: it comes back changed"},
      {"T is a text variable", "User5 or User6 given a variable that is no array"},
  };
  return NOTES;
}

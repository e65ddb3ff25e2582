// Why a call gave what it gave, and what it lost on the way: a name the host
// resolves to no variable, an array without a definition, a start that
// reaches no element, arguments of the wrong count or type or past the
// second, a count capped, a source cut short, a run cut short by the
// array's end or by what an element reference can hold, a character that
// cannot come back, a variable that is not an array. A User5 run that met
// its text's zero byte lost nothing, so its limits go unmentioned. Read from
// the call log and the arguments alone, never by redoing the plug-in, whose
// limits come from its own header.
#pragma once

#include <string>
#include <vector>

#include "command.h"
#include "command_parser.h"
#include "host_records.h"
#include "quorvex_api.h"

// Each kind of note a call can earn.
enum class Note {
  NoVariable,
  NoDefinition,
  StartAbove,
  StartOutside,
  NoElement,
  ArgumentCount,
  ArgumentType,
  ArgumentsIgnored,
  SourceDropped,
  RunEndedAtEnd,
  RunEndedAtReference,
  CountCapped,
  AboveByte,
  NotArray,
};

// A note's wording, how it begins and the rest, and what help notes says of
// it. A {VALUE} in the wording is what the call gave there; a note of the
// host's name adds why the host refused it, when it knows.
struct NoteLine {
  Note note;
  std::string begins;
  std::string rest;
  std::string when;
};

// Every note's line, in the order help notes lists them; the notes a call
// earns are worded from them alone.
const std::vector<NoteLine>& NoteLines();
// How a note begins as help notes shows it: the values by their names.
std::string NoteBegins(const NoteLine& line);

// The notes' texts (without "note: "), none for a call that needs none.
// Notes on the source's text need a QVReadString that gives it whole.
std::vector<std::string> NotesOnCall(Function function, const std::vector<HostValue>& arguments,
                                     const std::vector<QvxCall>& log);

// What help notes lists: how each note begins, and when it comes.
const std::vector<HelpLine>& NotesHelp();

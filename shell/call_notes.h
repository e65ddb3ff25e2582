// Why a call gave what it gave, when the host operations it made explain it:
// a name the host resolves to no variable, an array without a definition, a
// start that reaches no element, arguments of the wrong count or type. Read
// from the call log and the arguments alone, never by redoing the plug-in.
#pragma once

#include <string>
#include <vector>

#include "command.h"
#include "host_records.h"
#include "quorvex_api.h"

// The note's text (without "note: "), or "" for a call that needs none.
std::string NoteOnCall(Function function, const std::vector<HostValue>& arguments,
                       const std::vector<QvxCall>& log);

// zelhost at a terminal, natively, or at a console, on Win32: whether the
// standard streams are one, and the lines typed there. Files and pipes are
// read and written as UTF-8 bytes on both; only a Win32 console is spoken to
// in UTF-16, since it hands code-page bytes to a byte read.
#pragma once

#include <memory>
#include <string>

#include "line_reader.h"

// Once, before anything is read or written.
void PrepareStandardStreams();

bool InputIsTerminal();
bool OutputIsTerminal();

// The lines typed at the terminal, each asked for with prompt. Ctrl-C there
// clears the line and asks again; Ctrl-C at any other time stops zelhost
// with status 130.
std::unique_ptr<LineSource> TerminalLines(const std::string& prompt);

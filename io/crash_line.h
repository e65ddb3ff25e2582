// The line that says a plug-in call crashed, "WHERE: the plug-in crashed in
// User6: invalid memory access at address 0x10 (SIGSEGV)": its fixed words,
// which the crash guard writes, and its masked form, which --check compares.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view CRASHED_IN = ": the plug-in crashed in ";
constexpr std::string_view AT_ADDRESS = " at address ";

// text with what varies between runs and builds in each crash line (the
// address, the signal or exception code) masked, for comparing a recorded
// crash: where it struck, in which function and what happened stay.
std::string MaskedCrashLines(std::string_view text);

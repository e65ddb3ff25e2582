// The scripts zelhost's arguments name. On Win32 an argument with * or ? in
// its file name stands for the files it matches, as cmd leaves that to the
// program; for --check a folder stands for every *.zel in it. Either in name
// order; a pattern that matches nothing, or a folder without a *.zel, stays
// as it is, to fail when opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> ScriptList(const std::vector<std::string>& arguments, bool folders);

// Whether the UTF-8 name matches pattern: * any run of characters, ? one;
// ignore_case as FoldedName folds and for ASCII letters on either build.
bool NameMatches(std::string_view pattern, std::string_view name, bool ignore_case);

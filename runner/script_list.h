// The scripts zelhost's arguments name. On Win32 an argument with * or ? in
// its file name stands for the files it matches, as cmd leaves that to the
// program, and a name typed in another case for the file's own; for --check
// a folder stands for every *.zel below it, named from the folder as given
// ("sub/s.zel" of ".", "tests/sub/s.zel" of "tests"). Either in name order;
// a folder without a *.zel stays as it is, to be refused. A pattern that
// matches nothing is refused. Under --check an expected-output file
// (NAME.out, NAME.out.new, as a wildcard finds them beside the scripts) is
// set aside, never run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ScriptNames {
  std::vector<std::string> scripts;
  std::vector<std::string> skipped;  // expected-output files, under --check
  std::string unmatched;             // the first pattern that matched no file
};

ScriptNames ScriptList(const std::vector<std::string>& arguments, bool checking);

// Whether the UTF-8 name matches pattern: * any run of characters, ? one;
// ignore_case as FoldedName folds and for ASCII letters on either build.
bool NameMatches(std::string_view pattern, std::string_view name, bool ignore_case);

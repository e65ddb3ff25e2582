// Expands zelhost's script arguments: Win32 wildcards, and folders for --check.
#include "script_list.h"

#include <algorithm>

#include "files.h"

namespace {

bool SameCharacter(char a, char b, bool ignore_case) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return ignore_case ? lower(a) == lower(b) : a == b;
}

// The files of folder whose names match pattern, each with prefix, sorted.
std::vector<std::string> Matching(const std::string& folder, const std::string& prefix,
                                  std::string_view pattern) {
  std::vector<std::string> names;
  std::vector<std::string> found;
  if (!FileNamesIn(folder.empty() ? "." : folder, names)) return found;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (NameMatches(pattern, name, WINDOWS_NAMES)) found.push_back(prefix + name);
  }
  return found;
}

// cmd reads "folder\" as folder and a quote (the backslash escaping it),
// and a quote is no character of a Windows name: the folder is meant.
std::string AsMeant(const std::string& argument) {
  if (!WINDOWS_NAMES || argument.size() < 2 || argument.back() != '"') return argument;
  return argument.substr(0, argument.size() - 1) + PATH_SEPARATOR;
}

bool IsExpectedOutput(const std::string& name) {
  return NameMatches("*.out", name, WINDOWS_NAMES) || NameMatches("*.out.new", name, WINDOWS_NAMES);
}

// Gives none for a pattern that matches nothing.
std::vector<std::string> Expand(const std::string& argument, bool folders) {
  if (folders && IsFolder(argument)) {
    const bool ends_in_separator =
        std::string_view(PATH_SEPARATORS).find(argument.back()) != std::string_view::npos;
    std::vector<std::string> found =
        Matching(argument, ends_in_separator ? argument : argument + PATH_SEPARATOR, "*.zel");
    if (found.empty()) found.push_back(argument);
    return found;
  }
  if (!WINDOWS_NAMES) return {argument};
  const size_t cut = argument.find_last_of(PATH_SEPARATORS);
  const size_t name_at = cut == std::string::npos ? 0 : cut + 1;
  if (argument.find_first_of("*?", name_at) == std::string::npos) return {argument};
  const std::string prefix = argument.substr(0, name_at);
  return Matching(prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1), prefix,
                  argument.substr(name_at));
}

bool Matches(std::string_view pattern, std::string_view name, bool ignore_case) {
  // The usual backtracking to the last *: linear enough for a file name.
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      // One character, not one byte of it.
      ++p;
      ++n;
      while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
    } else if (p < pattern.size() && SameCharacter(pattern[p], name[n], ignore_case)) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// Folded first, so that a letter outside ASCII meets its other case too.
bool NameMatches(std::string_view pattern, std::string_view name, bool ignore_case) {
  if (!ignore_case) return Matches(pattern, name, false);
  return Matches(FoldedName(std::string(pattern)), FoldedName(std::string(name)), true);
}

ScriptNames ScriptList(const std::vector<std::string>& arguments, bool checking) {
  ScriptNames names;
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument == "-") {
      names.scripts.push_back(argument);
      continue;
    }
    const std::string meant = AsMeant(argument);
    const std::vector<std::string> expanded = Expand(meant, checking);
    if (expanded.empty() && names.unmatched.empty()) names.unmatched = meant;
    for (const std::string& script : expanded) {
      (checking && IsExpectedOutput(script) ? names.skipped : names.scripts).push_back(script);
    }
  }
  return names;
}

// Expands zelhost's script arguments: Win32 wildcards, and folders for --check.
#include "script_list.h"

#include <algorithm>
#include <set>
#include <utility>

#include "files.h"
#include "paths.h"

namespace {

bool SameCharacter(char a, char b, bool ignore_case) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return ignore_case ? lower(a) == lower(b) : a == b;
}

bool IsSeparator(char c) {
  return std::string_view(PATH_SEPARATORS).find(c) != std::string_view::npos;
}

// The files of folder whose names match pattern, each with prefix, sorted.
std::vector<std::string> Matching(const std::string& folder, const std::string& prefix,
                                  std::string_view pattern) {
  std::vector<std::string> names;
  std::vector<std::string> folders;
  std::vector<std::string> found;
  if (!EntriesIn(folder.empty() ? "." : folder, names, folders)) return found;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (NameMatches(pattern, name, WINDOWS_NAMES)) found.push_back(prefix + name);
  }
  return found;
}

// Every *.zel below folder, named from prefix, in name order at each level
// (a folder's among the files' names), so that the order is that of the
// relative paths. A folder is walked once: a link back to one walked
// already, a loop, adds nothing. One that cannot be listed is kept as a
// name, to be refused as a path that cannot be opened.
void Walk(const std::string& folder, const std::string& prefix, std::set<std::string>& walked,
          std::vector<std::string>& found) {
  const std::string identity = FolderIdentity(folder);
  if (!identity.empty() && !walked.insert(identity).second) return;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  if (!EntriesIn(folder, files, folders)) {
    found.push_back(folder);
    return;
  }
  std::vector<std::pair<std::string, bool>> entries;
  entries.reserve(files.size() + folders.size());
  for (const std::string& name : files) entries.emplace_back(name, false);
  for (const std::string& name : folders) entries.emplace_back(name, true);
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, is_folder] : entries) {
    if (is_folder) {
      Walk(prefix + name, prefix + name + PATH_SEPARATOR, walked, found);
    } else if (NameMatches("*.zel", name, WINDOWS_NAMES)) {
      found.push_back(prefix + name);
    }
  }
}

// Names below a folder start from it as given, without a leading "./":
// "." gives "sub/s.zel".
std::string PrefixOf(const std::string& folder) {
  std::string prefix = IsSeparator(folder.back()) ? folder : folder + PATH_SEPARATOR;
  while (prefix.size() >= 2 && prefix[0] == '.' && IsSeparator(prefix[1])) {
    size_t rest = 1;
    while (rest < prefix.size() && IsSeparator(prefix[rest])) ++rest;
    prefix.erase(0, rest);
  }
  return prefix;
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

// Gives none for a pattern that matches nothing. A name typed in another
// case than the file's on Windows becomes the file's, so that the script
// is judged and recorded under it.
std::vector<std::string> Expand(const std::string& argument, bool folders) {
  if (folders && IsFolder(argument)) {
    std::set<std::string> walked;
    std::vector<std::string> found;
    Walk(argument, PrefixOf(argument), walked, found);
    if (found.empty()) found.push_back(argument);
    return found;
  }
  if (!WINDOWS_NAMES) return {argument};
  const std::string name = FileName(argument);
  if (name.find_first_of("*?") == std::string::npos) return {NameOnDisk(argument)};
  const std::string prefix = FolderOf(argument);
  return Matching(prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1), prefix, name);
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

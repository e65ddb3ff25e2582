// Names of files taken apart and joined as each build spells them, so that
// read can find a file beside the script that reads it.
#pragma once

#include <string>

// The name after the last separator: "examples/a.zel" gives "a.zel".
std::string FileName(const std::string& path);
// What comes before that name, its separator kept: "examples/"; "" for none.
std::string FolderOf(const std::string& path);
// name taken from folder, unless it stands alone (an absolute name, and on
// Windows one with a drive letter).
std::string PathFrom(const std::string& folder, const std::string& name);

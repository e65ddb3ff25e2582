// Names of files taken apart and joined, by the separators of each build.
#include "paths.h"

#include <string_view>

#include "files.h"

namespace {

bool StandsAlone(const std::string& name) {
  if (name.empty()) return false;
  const bool rooted = std::string_view(PATH_SEPARATORS).find(name[0]) != std::string_view::npos;
  // A drive letter is enough, with no separator after it: "C:a.zel" stands alone on Windows.
  return rooted || (WINDOWS_NAMES && name.size() >= 2 && name[1] == ':');
}

}  // namespace

std::string FileName(const std::string& path) {
  const size_t cut = path.find_last_of(PATH_SEPARATORS);
  // A path that ends in a separator gives the empty name.
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of(PATH_SEPARATORS);
  return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

std::string PathFrom(const std::string& folder, const std::string& name) {
  // Nothing is put between the two, so folder must be empty or end in its separator, as FolderOf
  // leaves it.
  return StandsAlone(name) ? name : folder + name;
}

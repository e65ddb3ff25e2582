// The file system on Linux, where a name is its bytes.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool RemoveFile(const std::string& path) {
  return std::remove(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Readable(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

std::string FoldedName(const std::string& name) {
  return name;
}

std::string NameOnDisk(const std::string& path) {
  return path;
}

bool EntriesIn(const std::string& folder, std::vector<std::string>& files,
               std::vector<std::string>& folders) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    std::string path = folder;
    path.append("/").append(name);
    // As Win32 lists them: all but a folder is a file, a link to nothing
    // too, so that a script of a folder that cannot be opened is refused,
    // not passed over unsaid.
    const bool folder_named = stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    (folder_named ? folders : files).push_back(name);
  }
  closedir(listing);
  return true;
}

std::string FolderIdentity(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return "";
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// The command line and the file system on Win32 through the wide API: the
// arguments and the names of files converted from and to the shell's UTF-8
// (char16_t and wchar_t are the same units there). The console's text is
// terminal_win32.cpp's to convert, the plug-in's path the loader's.
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "files.h"
#include "paths.h"
#include "utf.h"

namespace {

std::u16string Wide(const std::string& text) {
  return WholeUtf8ToUtf16(text);
}

const wchar_t* Units(const std::u16string& units) {
  return reinterpret_cast<const wchar_t*>(units.c_str());
}

std::string Narrow(const wchar_t* units) {
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(units));
}

}  // namespace

// The narrow argv holds the command line in the ANSI code page; the wide
// one holds it as typed.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(static_cast<HLOCAL>(wide));
  return arguments;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return _wfopen(Units(Wide(path)), Units(Wide(mode)));
}

bool RemoveFile(const std::string& path) {
  return _wremove(Units(Wide(path))) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return _wrename(Units(Wide(from)), Units(Wide(to))) == 0;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Units(Wide(path)));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Readable(const std::string& path) {
  return _waccess(Units(Wide(path)), 4) == 0;
}

bool EntriesIn(const std::string& folder, std::vector<std::string>& files,
               std::vector<std::string>& folders) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Units(Wide(folder + "\\*")), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? folders : files).push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

// The volume and the file index, which a junction or a link shares with
// the folder it names.
std::string FolderIdentity(const std::string& folder) {
  HANDLE handle =
      CreateFileW(Units(Wide(folder)), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "";
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  if (!known) return "";
  return std::to_string(information.dwVolumeSerialNumber) + ":" +
         std::to_string(information.nFileIndexHigh) + ":" +
         std::to_string(information.nFileIndexLow);
}

// FindFirstFileW of a name without wildcards finds that one file, and gives
// its name as stored.
std::string NameOnDisk(const std::string& path) {
  const std::string name = FileName(path);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("*?:") != std::string::npos)
    return path;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Units(Wide(path)), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  return FolderOf(path) + Narrow(found.cFileName);
}

// Invariant and not linguistic: simple one-to-one mappings, so a unit stays
// one unit, as the file system folds names.
std::string FoldedName(const std::string& name) {
  const std::u16string units = Wide(name);
  const int size = static_cast<int>(units.size());
  if (size == 0) return name;
  std::u16string upper(units.size(), u'\0');
  const int written = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, Units(units), size,
                                   reinterpret_cast<wchar_t*>(upper.data()), size);
  return written == size ? Utf16ToUtf8(upper) : name;
}

/*
 * Loads the plug-in library and looks up its two entry points, User5 and User6. Each platform
 * supplies the same four helpers, Open, Find, Close and LastError, so the class below them is
 * written once. The constructor opens the library, then finds the functions; a failure at either
 * step is kept as text in error_ rather than thrown. The handle stays open for the object's life,
 * and the functions must not be called after it.
 */
#include "plugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <string_view>
#include <vector>

namespace {

#if defined(_WIN32)

// The program's own path in wide form, so that no code page touches it,
// with the plug-in's name in place of the program's.
HMODULE LoadBesideProgram(std::string& shown) {
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  // A result equal to the buffer's size means the path was cut, so the buffer doubles from 260 to
  // 520 and on, until the path fits or the size reaches 32768.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
             path.size() &&
         path.size() < 32768) {
    path.resize(path.size() * 2);
  }
  size_t folder = length;
  while (folder > 0 && path[folder - 1] != L'\\' && path[folder - 1] != L'/') --folder;
  path.resize(folder);
  for (const char c : std::string_view("zeltext.dll")) path.push_back(static_cast<wchar_t>(c));
  path.push_back(L'\0');
  shown = "zeltext.dll beside zelhost.exe";
  return LoadLibraryW(path.data());
}

void* Open(const std::string& path, std::string& shown) {
  // Keeps Windows from showing an error box and waiting for a click; the failure comes back as a
  // null handle.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  shown = path;
  return path.empty() ? LoadBesideProgram(shown) : LoadLibraryA(path.c_str());
}

void* Find(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void Close(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}

std::string LastError(const char* what, const std::string& shown) {
  return std::string(what) + " " + shown + " (error " + std::to_string(GetLastError()) + ")";
}

#else

std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink adds no terminating null and cuts silently, so a full buffer may hold half a path and
  // is not used.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return "./";
  std::string file(path.data(), static_cast<size_t>(length));
  return file.substr(0, file.find_last_of('/') + 1);
}

void* Open(const std::string& path, std::string& shown) {
  shown = path.empty() ? ProgramFolder() + "libzeltext.so" : path;
  // A path without a slash would send dlopen searching the library path.
  const std::string file = shown.find('/') == std::string::npos ? "./" + shown : shown;
  // RTLD_NOW makes an unresolved symbol fail here, not in the middle of a script.
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Find(void* handle, const char* name) {
  return dlsym(handle, name);
}

void Close(void* handle) {
  dlclose(handle);
}

std::string LastError(const char* what, const std::string& shown) {
  // dlerror clears its message when read, so it is called once and the result kept.
  const char* reason = dlerror();
  return std::string(what) + " " + shown + (reason ? std::string(": ") + reason : "");
}

#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
  std::string shown;
  handle_ = Open(path, shown);
  if (!handle_) {
    error_ = LastError("cannot load plug-in", shown);
    return;
  }
  functions_.user5 = reinterpret_cast<UserFunction>(Find(handle_, "User5"));
  functions_.user6 = reinterpret_cast<UserFunction>(Find(handle_, "User6"));
  if (!functions_.user5 || !functions_.user6) {
    // handle_ stays set here, so the destructor still closes the library.
    error_ = "plug-in " + shown + " does not export both User5 and User6";
  }
}

PluginLibrary::~PluginLibrary() {
  if (handle_) Close(handle_);
}

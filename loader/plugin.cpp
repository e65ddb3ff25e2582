// Loading the plug-in as a host does: the library opened by path or beside
// the program, User5 and User6 found by name, and the version it carries
// read from its ELF note or VERSIONINFO resource.
#include "plugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#endif

#include <cstring>
#include <string_view>
#include <vector>

#include "utf.h"

namespace {

#if defined(_WIN32)

// The program's own path in wide form, so that no code page touches it,
// with the plug-in's name in place of the program's. A path that cannot be
// read fails: a bare name would be searched for in the current folder too.
HMODULE LoadBesideProgram(std::string& shown, std::string& error) {
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
             path.size() &&
         path.size() <= UNICODE_STRING_MAX_CHARS) {
    path.resize(path.size() * 2);
  }
  size_t folder = length;
  while (folder > 0 && path[folder - 1] != L'\\' && path[folder - 1] != L'/') --folder;
  if (length == 0 || length >= path.size() || folder == 0) {
    error =
        "cannot load plug-in zeltext.dll: the folder of zelhost.exe cannot be read; "
        "name the plug-in with --plugin";
    return nullptr;
  }
  path.resize(folder);
  for (const char c : std::string_view("zeltext.dll")) path.push_back(static_cast<wchar_t>(c));
  path.push_back(L'\0');
  shown = "zeltext.dll beside zelhost.exe";
  return LoadLibraryW(path.data());
}

void* Open(const std::string& path, std::string& shown, std::string& error) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  shown = path;
  if (path.empty()) return LoadBesideProgram(shown, error);
  // The path is UTF-8, as every name in zelhost: the ANSI call could lose it.
  const std::u16string units = WholeUtf8ToUtf16(path);
  return LoadLibraryW(reinterpret_cast<const wchar_t*>(units.c_str()));
}

void* Find(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void Close(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}

// The system's words for the last error, as dlerror gives its own natively:
// without the line end and the full stop, the first letter small unless
// the word is in capitals, the file's name for its %1; then the code, which
// is what a search finds.
std::string LastError(const char* what, const std::string& shown) {
  const DWORD code = GetLastError();
  wchar_t text[512];
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     text, sizeof text / sizeof text[0], nullptr);
  std::string words = Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text), length));
  while (!words.empty() && std::string_view(" .\r\n").find(words.back()) != std::string::npos) {
    words.pop_back();
  }
  if (const size_t insert = words.find("%1"); insert != std::string::npos) {
    words.replace(insert, 2, shown);
  }
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (words.size() > 1 && capital(words[0]) && !capital(words[1])) words[0] += 'a' - 'A';
  const std::string number = "(error " + std::to_string(code) + ")";
  return std::string(what) + " " + shown + ": " + (words.empty() ? number : words + " " + number);
}

// The parameters' types are EnumResourceNamesW's; its context word carries
// our pointer.
BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name,  // NOLINT(readability-non-const-parameter)
                        LONG_PTR found) {
  *reinterpret_cast<LPCWSTR*>(found) = name;  // NOLINT(performance-no-int-to-ptr)
  return FALSE;
}

// The text after the key "ProductVersion" in a VERSIONINFO resource: the
// version as the build named it, +dirty included. A value starts at the
// next 4-byte boundary of the resource.
std::string VersionText(const unsigned char* bytes, DWORD size) {
  static constexpr char16_t KEY[] = u"ProductVersion";
  for (DWORD at = 0; at + sizeof KEY <= size; at += 2) {
    if (std::memcmp(bytes + at, KEY, sizeof KEY) != 0) continue;
    std::u16string text;
    for (DWORD value = (at + sizeof KEY + 3) & ~DWORD{3}; value + 2 <= size; value += 2) {
      char16_t unit = 0;
      std::memcpy(&unit, bytes + value, sizeof unit);
      if (unit == 0) break;
      text.push_back(unit);
    }
    return Utf16ToUtf8(text);
  }
  return {};
}

// The fixed part's numbers, for a resource without that text.
std::string VersionNumbers(const unsigned char* bytes, DWORD size) {
  for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, bytes + at, sizeof info);
    if (info.dwSignature != 0xFEEF04BD) continue;
    return std::to_string(HIWORD(info.dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info.dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info.dwFileVersionLS));
  }
  return {};
}

// The module's first VERSIONINFO resource; KERNEL32 alone, so no version.dll.
std::string ReadVersion(void* handle, UserFunction) {
  const auto module = static_cast<HMODULE>(handle);
  LPCWSTR name = nullptr;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(16), FirstName, reinterpret_cast<LONG_PTR>(&name));
  HRSRC resource = name ? FindResourceW(module, name, MAKEINTRESOURCEW(16)) : nullptr;
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  if (!bytes) return {};
  const DWORD size = SizeofResource(module, resource);
  const std::string text = VersionText(bytes, size);
  return text.empty() ? VersionNumbers(bytes, size) : text;
}

#else

// The running program's folder, with its final slash; "" when the link
// cannot be read (the kernel gives up on a path over a page long), which
// must never become the current folder: a library planted there would load.
std::string ProgramFolder() {
  std::vector<char> path(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    if (static_cast<size_t>(length) < path.size()) {
      const std::string file(path.data(), static_cast<size_t>(length));
      return file.substr(0, file.find_last_of('/') + 1);
    }
    path.resize(path.size() * 2);
  }
}

void* Open(const std::string& path, std::string& shown, std::string& error) {
  shown = path;
  if (path.empty()) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
      error =
          "cannot load plug-in libzeltext.so: the folder of the program cannot be read "
          "from /proc/self/exe; name the plug-in with --plugin";
      return nullptr;
    }
    shown = folder + "libzeltext.so";
  }
  // A path without a slash would send dlopen searching the library path.
  const std::string file = shown.find('/') == std::string::npos ? "./" + shown : shown;
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Find(void* handle, const char* name) {
  return dlsym(handle, name);
}

void Close(void* handle) {
  dlclose(handle);
}

std::string LastError(const char* what, const std::string& shown) {
  const char* reason = dlerror();
  return std::string(what) + " " + shown + (reason ? std::string(": ") + reason : "");
}

struct NoteSearch {
  uintptr_t inside = 0;  // an address in the plug-in: its User5
  std::string version;
};

bool Holds(const dl_phdr_info& object, uintptr_t address) {
  for (ElfW(Half) i = 0; i < object.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object.dlpi_phdr[i];
    const uintptr_t start = object.dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz) {
      return true;
    }
  }
  return false;
}

// Notes: name size, descriptor size, type, then name and descriptor, each
// padded to 4 bytes.
std::string VersionNote(const unsigned char* notes, size_t size) {
  constexpr char OWNER[] = "zeltext";  // compared with its NUL
  auto padded = [](size_t n) { return (n + 3) & ~size_t{3}; };
  for (size_t at = 0; at + 12 <= size;) {
    uint32_t head[3];
    std::memcpy(head, notes + at, sizeof head);
    const size_t name = at + 12;
    const size_t descriptor = name + padded(head[0]);
    const size_t next = descriptor + padded(head[1]);
    if (next > size || next <= at) return {};
    const bool ours =
        head[0] == sizeof OWNER && std::memcmp(notes + name, OWNER, sizeof OWNER) == 0;
    if (ours && head[2] == 1 && head[1] > 0) {
      const char* text = reinterpret_cast<const char*>(notes + descriptor);
      return std::string(text, strnlen(text, head[1]));
    }
    at = next;
  }
  return {};
}

int SearchObject(dl_phdr_info* object, size_t, void* data) {
  auto& search = *static_cast<NoteSearch*>(data);
  if (!Holds(*object, search.inside)) return 0;
  for (ElfW(Half) i = 0; i < object->dlpi_phnum && search.version.empty(); ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const uintptr_t address = object->dlpi_addr + segment.p_vaddr;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the loader gives addresses as integers
    const auto* notes = reinterpret_cast<const unsigned char*>(address);
    search.version = VersionNote(notes, segment.p_memsz);
  }
  return 1;
}

std::string ReadVersion(void*, UserFunction user5) {
  NoteSearch search;
  search.inside = reinterpret_cast<uintptr_t>(user5);
  dl_iterate_phdr(SearchObject, &search);
  return search.version;
}

#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
  std::string shown;
  handle_ = Open(path, shown, error_);
  if (!handle_) {
    if (error_.empty()) error_ = LastError("cannot load plug-in", shown);
    return;
  }
  functions_.user5 = reinterpret_cast<UserFunction>(Find(handle_, "User5"));
  functions_.user6 = reinterpret_cast<UserFunction>(Find(handle_, "User6"));
  if (!functions_.user5 || !functions_.user6) {
    error_ = "plug-in " + shown + " does not export both User5 and User6";
  }
}

std::string PluginLibrary::version() const {
  return loaded() ? ReadVersion(handle_, functions_.user5) : std::string();
}

PluginLibrary::~PluginLibrary() {
  if (handle_) Close(handle_);
}

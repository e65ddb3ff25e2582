// The plug-in loaded at run time, as a host loads it: LoadLibrary and
// GetProcAddress on Windows, dlopen and dlsym natively. Unloaded again when
// the object goes.
#pragma once

#include <cstdint>

#include "quorvex_api.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using UserFunction = void (*)(HostValue* result, int32_t argc, HostValue** argv);

class PluginModule {
 public:
#if defined(_WIN32)
  PluginModule() : module_(LoadLibraryW(L"zeltext.dll")) {
    if (module_ != nullptr) {
      user5 = Find("User5");
      user6 = Find("User6");
    }
  }
  ~PluginModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
#else
  PluginModule() : module_(dlopen(ZELTEXT_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (module_ != nullptr) {
      user5 = Find("User5");
      user6 = Find("User6");
    }
  }
  ~PluginModule() {
    if (module_ != nullptr) dlclose(module_);
  }
#endif
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool Loaded() const {
    return user5 != nullptr && user6 != nullptr;
  }

  UserFunction user5 = nullptr;
  UserFunction user6 = nullptr;

 private:
#if defined(_WIN32)
  UserFunction Find(const char* name) {
    // Through void (*)(), which converts to any function type without a warning.
    return reinterpret_cast<UserFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }
  HMODULE module_;
#else
  UserFunction Find(const char* name) {
    return reinterpret_cast<UserFunction>(dlsym(module_, name));
  }
  void* module_;
#endif
};

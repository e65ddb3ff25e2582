// The plug-in as a host sees it: two user functions, found by name in a
// library loaded at run time, exactly as a host finds them. zelhost and the
// tests that load the plug-in themselves share this one loader.
#pragma once

#include <cstdint>
#include <string>

#include "host_records.h"

struct UserFunctions {
  UserFunction user5 = nullptr;
  UserFunction user6 = nullptr;
};

// A loaded plug-in library; unloaded when destroyed.
class PluginLibrary {
 public:
  // An empty path loads the zeltext library beside the running program.
  explicit PluginLibrary(const std::string& path = {});
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool loaded() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // what went wrong, naming the file
  UserFunctions functions() const { return functions_; }
  // The version the plug-in carries, as its build named it (MAJOR.MINOR.PATCH,
  // then +dirty for a release of uncommitted changes), or "" for none:
  // natively the text of its ELF note "zeltext" of type 1, on Win32 the
  // ProductVersion of its VERSIONINFO resource, or the FILEVERSION numbers
  // of one without that text.
  std::string version() const;

 private:
  void* handle_ = nullptr;
  UserFunctions functions_;
  std::string error_;
};

// zelhost: a host to try the plug-in in. Loads it by path as a host does,
// uses the stand-in runtime, and runs scripts or commands typed in.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "plugin.h"
#include "script_runner.h"
#include "session.h"

namespace {

constexpr const char* kUsage =
    "usage: zelhost [--plugin PATH] [SCRIPT ...]\n"
    "Runs the scripts in order, or the commands on standard input ('-' names it).\n"
    "The plug-in is the zeltext library beside zelhost unless PATH names another.\n"
    "Type 'help' for the commands.\n";

struct Options {
  std::string plugin;
  std::vector<std::string> scripts;
  bool help = false;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  bool only_scripts = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (only_scripts || arg == "-" || arg.empty() || arg[0] != '-') {
      options.scripts.push_back(arg);
    } else if (arg == "--") {
      only_scripts = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--plugin" && i + 1 < argc) {
      options.plugin = argv[++i];
    } else {
      std::cerr << "zelhost: unknown option or missing value: " << arg << "\n" << kUsage;
      return false;
    }
  }
  if (options.scripts.empty()) options.scripts.push_back("-");
  return true;
}

// Scripts are read as bytes on every platform (a Windows text-mode read would
// stop at a 0x1A byte), and a Windows console is told that output is UTF-8.
void PrepareStreams() {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
#endif
}

bool StdinIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

// Gives the number of bad lines, counting a script that cannot be read as one.
long long RunOne(Session& session, const std::string& script) {
  const bool from_stdin = script == "-";
  std::FILE* file = from_stdin ? stdin : std::fopen(script.c_str(), "rb");
  if (!file) {
    std::cerr << "zelhost: cannot open " << script << "\n";
    return 1;
  }
  ScriptStyle style;
  style.prompt = from_stdin && StdinIsTerminal();
  style.echo = !style.prompt;
  LineReader reader(file);
  long long bad =
      RunScript(session, reader, from_stdin ? "<stdin>" : script, style, std::cout, std::cerr);
  if (std::ferror(file)) {
    std::cerr << "zelhost: cannot read " << script << "\n";
    ++bad;
  }
  if (!from_stdin) std::fclose(file);
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStreams();
  Options options;
  if (!ReadOptions(argc, argv, options)) return 2;
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  PluginLibrary plugin(options.plugin);
  if (!plugin.loaded()) {
    std::cerr << "zelhost: " << plugin.error() << "\n";
    return 2;
  }
  Session session(plugin.functions(), std::cout);
  long long bad = 0;
  for (const std::string& script : options.scripts) bad += RunOne(session, script);
  std::cout << std::flush;
  return bad == 0 ? 0 : 1;
}

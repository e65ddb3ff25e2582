// zelhost: a host to try the plug-in in. Loads it by path as a host does,
// uses the stand-in runtime, and runs scripts or commands typed in.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "crash_guard.h"
#include "plugin.h"
#include "script_runner.h"
#include "session.h"
#include "terminal.h"
#include "zel_version.h"

namespace {

constexpr const char* USAGE =
    "usage: zelhost [--plugin PATH] [--strict] [-e COMMAND ...] [SCRIPT ...]\n"
    "       zelhost --version\n"
    "Runs the scripts in order, or the commands on standard input ('-' names it).\n"
    "-e COMMAND runs at the start of every script, or alone when no script is named.\n"
    "--strict makes a call that prints a note fail its line.\n"
    "The plug-in is the zeltext library beside zelhost unless PATH names another.\n"
    "Type 'help' for the commands. Exit status: 0 all went well, 1 a line went\n"
    "wrong or an expect failed, 2 bad options, no plug-in or a script that cannot\n"
    "be opened, 3 the plug-in crashed, 130 interrupted.\n";

// Every error of zelhost itself, after what it printed before.
void Report(const std::string& what) {
  std::cout << std::flush;
  std::cerr << "zelhost: " << what << "\n";
}

struct Options {
  std::string plugin;
  std::vector<std::string> commands;  // -e
  std::vector<std::string> scripts;
  bool strict = false;
  bool help = false;
  bool version = false;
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
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "-e" && i + 1 < argc) {
      options.commands.emplace_back(argv[++i]);
    } else if (arg == "--plugin" && i + 1 < argc) {
      options.plugin = argv[++i];
    } else if (arg.rfind("--plugin=", 0) == 0 && arg.size() > 9) {
      options.plugin = arg.substr(9);
    } else {
      Report("unknown option or missing value: " + arg);
      std::cerr << USAGE;
      return false;
    }
  }
  if (options.scripts.empty() && options.commands.empty()) options.scripts.push_back("-");
  return true;
}

// A terminal on standard input gets the banner, a prompt and line editing,
// wherever standard output goes; Ctrl-C there stops a command, not the
// session.
void RunTerminal(ScriptRunner& runner, const std::string& banner) {
  ScriptStyle style;
  style.echo = false;
  style.heading = false;
  const std::unique_ptr<LineSource> lines = TerminalLines(banner, "zel> ");
  const InterruptStopsCommands interrupt;
  runner.Run(*lines, "<stdin>", style);
}

// Gives false for a script that cannot be opened; one that cannot be read
// to its end counts as a bad line.
bool RunOne(ScriptRunner& runner, const std::string& script, const std::string& banner) {
  const bool from_stdin = script == "-";
  if (from_stdin && InputIsTerminal()) {
    RunTerminal(runner, banner);
    return true;
  }
  std::string why;
  std::FILE* file = from_stdin ? stdin : OpenScript(script, why);
  if (!file) {
    Report(why);
    return false;
  }
  LineReader reader(file);
  runner.Run(reader, from_stdin ? "<stdin>" : script, {});
  if (std::ferror(file)) {
    Report("cannot read " + script);
    runner.CountBad();
  }
  if (!from_stdin) std::fclose(file);
  return true;
}

std::string VersionLine(const PluginLibrary& plugin) {
  std::string line = std::string("zelhost ") + ZEL_VERSION;
  if (!plugin.loaded()) return line;
  const std::string version = plugin.version();
  return line + (version.empty() ? ", plug-in without a version" : ", plug-in " + version);
}

int PrintVersion(const PluginLibrary& plugin) {
  std::cout << VersionLine(plugin) << std::endl;
  if (plugin.loaded()) return 0;
  Report(plugin.error());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStandardStreams();
  Options options;
  if (!ReadOptions(argc, argv, options)) return 2;
  if (options.help) {
    std::cout << USAGE;
    return 0;
  }
  PluginLibrary plugin(options.plugin);
  if (options.version) return PrintVersion(plugin);
  if (!plugin.loaded()) {
    Report(plugin.error());
    return 2;
  }
  InstallCrashGuard();
  Session session(plugin.functions(), std::cout);
  ScriptRunner runner(session, std::cout, std::cerr);
  runner.Strict(options.strict);
  runner.Prelude(options.commands);
  const std::string banner = VersionLine(plugin) + "; type help for the commands";
  if (options.scripts.empty()) {
    const std::vector<std::string> none;
    StringLines nothing(none);
    runner.Run(nothing, "-e", ScriptStyle{true, false});
  }
  for (const std::string& script : options.scripts) {
    if (!RunOne(runner, script, banner)) return 2;
    if (runner.quit()) break;
  }
  std::cout << std::flush;
  return runner.bad() == 0 ? 0 : 1;
}

// zelhost: a host to try the plug-in in. Loads it by path as a host does,
// uses the stand-in runtime, and runs scripts or commands typed in.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "check_worker.h"
#include "crash_guard.h"
#include "files.h"
#include "junit_report.h"
#include "paths.h"
#include "plugin.h"
#include "report.h"
#include "script_check.h"
#include "script_list.h"
#include "script_runner.h"
#include "session.h"
#include "terminal.h"
#include "zel_version.h"

namespace {

constexpr unsigned JOBS_MAX = 9999;
constexpr unsigned TIMEOUT_MAX = 86400;  // a day: more is no limit a person means

std::string Usage() {
  return std::string(
             "usage: zelhost [--plugin PATH] [--strict] [-e COMMAND ...] [SCRIPT ...]\n"
             "       zelhost [--plugin PATH] [--strict] [-j N] [-v] [--junit FILE]\n"
             "               [--timeout SECONDS] --check|--update SCRIPT ...\n"
             "       zelhost --version\n"
             "Runs the scripts in order, or the commands on standard input ('-' names it).\n"
             "--check compares each script's output with the .out file beside it (a folder:\n"
             "every *.zel below it; NAME.out and NAME.out.new are skipped); --update writes\n"
             "those files, showing the diff of each. A script whose run fails (a crash too)\n"
             "passes only when its first line is '") +
         FAILURE_MARK +
         "'.\n"
         "-j N, --jobs N runs N scripts at once, 1 to " +
         std::to_string(JOBS_MAX) +
         " (default: the number of\n"
         "processors); what is printed is the same for any N. --junit FILE writes a\n"
         "JUnit XML report when the run ends; an earlier FILE is removed as it starts.\n"
         "-v, --verbose names every script with its verdict (passed, failed, crashed,\n"
         "timed out or marked: it failed as its mark says) and its time. At a terminal\n"
         "a run that takes a while counts the scripts checked on standard error.\n"
         "--timeout SECONDS ends a script that runs longer, which then fails, marked\n"
         "or not; 0 is no limit, the default " +
         std::to_string(TIMEOUT_DEFAULT) +
         ": a script of thousands of calls takes\n"
         "well under a second, so only a hang comes near.\n"
         "-e COMMAND runs at the start of every script, or alone when no script is named.\n"
         "--strict makes a call that prints a note fail its line.\n"
         "The plug-in is the zeltext library beside zelhost unless PATH names another.\n"
         "Type 'help' for the commands. Exit status: 0 all went well, 1 a line went\n"
         "wrong or an expect failed (typed at the prompt: reported only), 2 bad\n"
         "options, no plug-in, a script that cannot be opened, a wildcard that\n"
         "matches no file, or (--check) no .out file or a folder without scripts,\n"
         "3 the plug-in crashed (under --check and --update: its script's outcome),\n"
         "130 interrupted.\n";
}

struct Options {
  std::string plugin;
  std::vector<std::string> commands;  // -e
  std::vector<std::string> scripts;
  bool strict = false;
  bool check = false;
  bool update = false;
  bool help = false;
  bool version = false;
  bool worker = false;  // a --check worker (check_worker.h)
  unsigned jobs = 0;    // 0 until given
  std::string junit;
  bool verbose = false;
  unsigned timeout = TIMEOUT_DEFAULT;
  bool timeout_given = false;
};

unsigned Processors() {
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : count;
}

// A count: digits only (few enough for stoul on any build), least to most.
bool ReadCount(const std::string& text, unsigned least, unsigned most, unsigned& count) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  count = static_cast<unsigned>(std::stoul(text));
  return count >= least && count <= most;
}

bool ReadJobs(const std::string& text, unsigned& jobs) {
  return ReadCount(text, 1, JOBS_MAX, jobs);
}

bool ReadTimeout(const std::string& text, unsigned& seconds) {
  return ReadCount(text, 0, TIMEOUT_MAX, seconds);
}

// --check and --update run script files, each compared with a file beside it.
// Every refusal that applies is said, so that one mend is enough.
bool CheckableScripts(Options& options) {
  std::vector<std::string> refused;
  if (options.check && options.update) refused.emplace_back("--check and --update together");
  for (const std::string& script : options.scripts) {
    if (script == "-" || script.empty()) {
      refused.emplace_back("standard input with --check or --update");
      break;
    }
  }
  if (options.scripts.empty()) refused.emplace_back("--check or --update without a script");
  for (const std::string& why : refused) Report(why);
  if (!options.commands.empty()) {
    Report("-e cannot go with --check or --update: a script's expected output is its own");
  }
  if (!refused.empty()) std::cerr << Usage();
  if (!refused.empty() || !options.commands.empty()) return false;
  if (options.jobs == 0) options.jobs = Processors();
  // A path that is not there is no script to count: refused, every one.
  bool runnable = true;
  for (const std::string& script : options.scripts) {
    if (!Readable(script)) {
      Report("cannot open " + script + ": " + std::strerror(errno));
      runnable = false;
    } else if (IsFolder(script)) {
      Report("no scripts (*.zel) in " + script);
      runnable = false;
    }
  }
  return runnable;
}

// The long options, for a hint when one is typed with a single dash.
constexpr const char* LONG_OPTIONS[] = {"--check",  "--update", "--junit",   "--jobs", "--timeout",
                                        "--plugin", "--strict", "--version", "--help", "--verbose"};

bool BadOption(const std::string& arg) {
  std::string hint;
  for (const char* option : LONG_OPTIONS) {
    if ("-" + arg == option) hint = " (did you mean -" + arg + "?)";
  }
  Report("unknown option or missing value: " + arg + hint);
  std::cerr << Usage();
  return false;
}

// The option is known and has its value: only the value is wrong.
bool BadJobs(const std::string& arg) {
  Report("-j and --jobs take how many scripts run at once, 1 to " + std::to_string(JOBS_MAX) +
         ", not " + arg);
  return false;
}

// -j4 is -j with its count, -junit no option of ours: a letter after -j
// starts no count.
bool IsJobsWithCount(const std::string& arg) {
  if (arg.rfind("-j", 0) != 0 || arg.size() <= 2) return false;
  const char after = arg[2];
  return !((after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z'));
}

// An empty name would be written nowhere, and the run seem to have a report.
bool BadJunit() {
  Report("--junit takes the name of the file to write, not an empty one");
  return false;
}

bool BadTimeout(const std::string& arg) {
  Report("--timeout takes the seconds a script may run, 0 (no limit) to " +
         std::to_string(TIMEOUT_MAX) + ", not " + arg);
  return false;
}

// The scripts the arguments name, expanded; false when they cannot be run.
bool Scripts(Options& options) {
  if (options.worker) return true;
  const bool checking = options.check || options.update;
  if (!checking &&
      (options.jobs != 0 || !options.junit.empty() || options.verbose || options.timeout_given)) {
    Report("-j, -v, --junit and --timeout go with --check or --update");
    return false;
  }
  const ScriptNames names = ScriptList(options.scripts, checking);
  if (!names.unmatched.empty()) {
    Report("no file matches " + names.unmatched);
    return false;
  }
  for (const std::string& skipped : names.skipped)
    Report("skipped " + skipped + ": an expected output, not a script");
  options.scripts = names.scripts;
  if (checking) return CheckableScripts(options);
  if (options.scripts.empty() && options.commands.empty()) options.scripts.push_back("-");
  return true;
}

bool ReadOptions(const std::vector<std::string>& argv, Options& options) {
  bool only_scripts = false;
  const size_t argc = argv.size();
  for (size_t i = 0; i < argc; ++i) {
    const std::string& arg = argv[i];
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
    } else if (arg == "-v" || arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--update") {
      options.update = true;
    } else if (arg == WORKER_OPTION) {
      options.worker = true;
    } else if ((arg == "-j" || arg == "--jobs") && i + 1 < argc) {
      if (!ReadJobs(argv[++i], options.jobs)) return BadJobs(arg + " " + argv[i]);
    } else if (arg.rfind("--jobs=", 0) == 0 || IsJobsWithCount(arg)) {
      if (!ReadJobs(arg.substr(arg[1] == 'j' ? 2 : 7), options.jobs)) return BadJobs(arg);
    } else if (arg == "--timeout" && i + 1 < argc) {
      options.timeout_given = true;
      if (!ReadTimeout(argv[++i], options.timeout)) return BadTimeout(arg + " " + argv[i]);
    } else if (arg.rfind("--timeout=", 0) == 0) {
      options.timeout_given = true;
      if (!ReadTimeout(arg.substr(10), options.timeout)) return BadTimeout(arg);
    } else if (arg == "--junit" && i + 1 < argc) {
      options.junit = argv[++i];
      if (options.junit.empty()) return BadJunit();
    } else if (arg.rfind("--junit=", 0) == 0 && arg.size() > 8) {
      options.junit = arg.substr(8);
    } else if (arg == "-e" && i + 1 < argc) {
      options.commands.emplace_back(argv[++i]);
    } else if (arg == "--plugin" && i + 1 < argc) {
      options.plugin = argv[++i];
    } else if (arg.rfind("--plugin=", 0) == 0 && arg.size() > 9) {
      options.plugin = arg.substr(9);
    } else {
      return BadOption(arg);
    }
  }
  return Scripts(options);
}
// A terminal on standard input gets the banner, a prompt and line editing,
// wherever standard output goes; Ctrl-C there stops a command, not the
// session, and a line that went wrong there was seen and leaves the exit
// status alone.
void RunTerminal(ScriptRunner& runner, const std::string& banner) {
  ScriptStyle style;
  style.echo = false;
  style.heading = false;
  style.forgiven = true;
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
  // RunFile picks standard input by the "-" in its first argument; the second is only the name
  // shown in headings and messages.
  if (runner.RunFile(script, from_stdin ? "<stdin>" : script, why)) return true;
  Report(why);
  return false;
}

// A --check worker: each script in a fresh host, named by its file name
// alone, so that its .out holds from any folder.
int RunWorker(UserFunctions functions, bool strict, unsigned timeout) {
  WorkerHost host;
  host.crash_line_to = SendCrashLineTo;
  host.timeout = timeout;
  host.run = [&](const std::string& script, const WorkerOutput& to, bool& failed,
                 std::string& why) {
    Session session(functions, to.out);
    ScriptRunner runner(session, to.out, to.err);
    runner.Strict(strict);
    runner.OnFirstLine(to.first_line);
    const bool opened = runner.RunFile(script, FileName(script), why);
    failed = runner.bad() != 0;
    return opened;
  };
  return RunCheckWorker(host);
}

std::string VersionLine(const PluginLibrary& plugin) {
  std::string line = std::string("zelhost ") + ZEL_VERSION;
  if (!plugin.loaded()) return line;
  const std::string version = plugin.version();
  return line + (version.empty() ? ", plug-in without a version" : ", plug-in " + version);
}

// The program's own version is printed even when the plug-in did not load; the load error and
// status 2 follow.
int PrintVersion(const PluginLibrary& plugin) {
  std::cout << VersionLine(plugin) << std::endl;
  if (plugin.loaded()) return 0;
  Report(plugin.error());
  return 2;
}

// A --check refused before it starts leaves no report of an earlier run
// that CI could take for its own.
int Refused(const Options& options) {
  if (!options.junit.empty() && (options.check || options.update)) DropEarlierJunit(options.junit);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStandardStreams();
  Options options;
  if (!ReadOptions(ProgramArguments(argc, argv), options)) return Refused(options);
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  PluginLibrary plugin(options.plugin);
  if (options.version) return PrintVersion(plugin);
  if (!plugin.loaded()) {
    Report(plugin.error());
    return Refused(options);
  }
  InstallCrashGuard();
  if (options.worker) return RunWorker(plugin.functions(), options.strict, options.timeout);
  if (options.check || options.update) {
    const CheckOptions check{options.update, options.strict,  options.plugin,    options.jobs,
                             options.junit,  options.verbose, ErrorIsTerminal(), options.timeout};
    return CheckScripts(options.scripts, check, std::cout);
  }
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
  }
  std::cout << std::flush;
  return runner.bad() == 0 ? 0 : 1;
}

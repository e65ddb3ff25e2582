// zelhost at a terminal: drives it through a pseudo-terminal as a user would
// (a command, the up arrow, Enter; Ctrl-R and a search) and checks that the
// command runs again and lands in the history file of a home folder of the
// test's own. Accented letters typed in the C locale come back whole; Ctrl-C
// at the prompt clears the line and the session goes on; Ctrl-C during a
// read at the prompt that waits on a FIFO for its next line stops the read
// at once and the session and its variables go on (a second Ctrl-C while a
// read still opens a FIFO ends zelhost with status 130), while Ctrl-C during
// a script (it waits on a FIFO for its next line) stops zelhost with status
// 130. With standard output a pipe the prompt, the
// banner and the line editor are still there, and the results come through
// the pipe. A typo or a failed expect at the prompt is reported and the
// session still ends with 0, while a script named before the prompt keeps
// its failure. Every wait is for an event, with a deadline; nothing sleeps.
// A write to zelhost that fails (its terminal or FIFO closed) is reported,
// not a SIGPIPE.
//
//   shell_terminal ZELHOST WORKDIR
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr auto PATIENCE = std::chrono::seconds(120);  // a loaded CI machine is slow

// The longest wait of the run, printed at its end: how near a busy machine
// came to PATIENCE.
std::chrono::steady_clock::duration g_slowest{};
std::string g_slowest_wait;

// A wait's deadline, PATIENCE from its start; at its end it tells
// g_slowest how long the wait took.
class Deadline {
 public:
  explicit Deadline(std::string what) : what_(std::move(what)) {}
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  ~Deadline() {
    const auto took = std::chrono::steady_clock::now() - start_;
    if (took > g_slowest) {
      g_slowest = took;
      g_slowest_wait = what_;
    }
  }
  std::chrono::milliseconds Left() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(start_ + PATIENCE -
                                                                 std::chrono::steady_clock::now());
  }
  bool Passed() const { return Left().count() <= 0; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::string what_;
};

// A short folder of the test's own for the FIFOs whose names are typed: a
// name under a deep checkout would wrap at the terminal's width.
std::string g_fifo_folder;

struct Terminal {
  int master = -1;
  pid_t child = -1;
  std::string seen;    // everything zelhost wrote
  size_t checked = 0;  // how far expectations have read
  int output = -1;     // standard output, when it is a pipe
  std::string piped;   // what came through it
  int errors = -1;     // standard error, when it is a pipe
};

// What the terminal got, with control bytes made visible.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n' || (byte >= 0x20 && byte != 0x7F)) {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    }
  }
  return out;
}

void Fail(const Terminal& terminal, const std::string& what) {
  std::fprintf(stderr, "terminal test: %s\n--- the terminal so far:\n%s\n---\n", what.c_str(),
               Visible(terminal.seen).c_str());
  if (terminal.child > 0) kill(terminal.child, SIGKILL);
  std::remove((g_fifo_folder + "/script.zel").c_str());  // /tmp keeps no trace of a failure
  rmdir(g_fifo_folder.c_str());
  std::exit(1);
}

// Reads until text appears after what was already matched, on the
// terminal or, with piped, in the pipe (the terminal read on meanwhile).
void Await(Terminal& terminal, const std::string& text, bool piped = false) {
  const Deadline deadline("\"" + text + "\"");
  for (;;) {
    const std::string& where = piped ? terminal.piped : terminal.seen;
    const size_t found = where.find(text, piped ? 0 : terminal.checked);
    if (found != std::string::npos) {
      if (!piped) terminal.checked = found + text.size();
      return;
    }
    const auto left = deadline.Left();
    if (left.count() <= 0) Fail(terminal, "no \"" + text + "\" in time");
    pollfd ready[2] = {{terminal.master, POLLIN, 0}, {terminal.output, POLLIN, 0}};
    if (poll(ready, terminal.output < 0 ? 1 : 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if ((ready[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      char buffer[4096];
      const ssize_t got = read(ready[i].fd, buffer, sizeof buffer);
      if (got <= 0) Fail(terminal, "zelhost's output closed while waiting for \"" + text + "\"");
      (i == 0 ? terminal.seen : terminal.piped).append(buffer, static_cast<size_t>(got));
    }
  }
}

// Reads what the terminal has within ms milliseconds, so that zelhost never
// blocks on a full terminal while the test waits for something else.
void Drain(Terminal& terminal, int ms) {
  pollfd ready{terminal.master, POLLIN, 0};
  if (poll(&ready, 1, ms) > 0) {
    char buffer[4096];
    const ssize_t got = read(terminal.master, buffer, sizeof buffer);
    if (got > 0) terminal.seen.append(buffer, static_cast<size_t>(got));
  }
}

// Keys that reach the terminal before the line editor has left line mode
// meet the line discipline instead: Ctrl-D there becomes an end of file that
// raw mode later reads as a NUL. So each key waits for raw mode.
void AwaitRawMode(Terminal& terminal) {
  const Deadline deadline("raw mode");
  for (;;) {
    termios mode{};
    if (tcgetattr(terminal.master, &mode) == 0 && (mode.c_lflag & ICANON) == 0) return;
    if (deadline.Passed()) Fail(terminal, "the terminal never left line mode");
    Drain(terminal, 1);
  }
}

// Writes all of bytes to fd, or fails saying what could not be written.
void WriteAll(Terminal& terminal, int fd, const std::string& bytes, const std::string& what) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      Fail(terminal, "cannot " + what + " \"" + Visible(bytes) + "\": " + std::strerror(errno));
    }
    done += static_cast<size_t>(wrote);
  }
}

void TypeNow(Terminal& terminal, const std::string& keys) {
  WriteAll(terminal, terminal.master, keys, "type");
}

void Type(Terminal& terminal, const std::string& keys) {
  AwaitRawMode(terminal);
  TypeNow(terminal, keys);
}

// Waits for the exit, draining the terminal so that zelhost never blocks.
int AwaitExit(Terminal& terminal) {
  const Deadline deadline("zelhost's end");
  while (!deadline.Passed()) {
    int status = 0;
    if (waitpid(terminal.child, &status, WNOHANG) == terminal.child) {
      terminal.child = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    Drain(terminal, 100);
  }
  Fail(terminal, "zelhost did not end");
  return -1;
}

// zelhost on a terminal of its own, in the C locale (libedit's worst case),
// with its arguments; with piped, its standard output a pipe to the test,
// with piped_errors its standard error.
Terminal Start(const std::string& zelhost, const std::string& home,
               const std::vector<std::string>& arguments = {}, bool piped = false,
               bool piped_errors = false) {
  Terminal terminal;
  int out_ends[2] = {-1, -1};
  int error_ends[2] = {-1, -1};
  if ((piped && pipe(out_ends) != 0) || (piped_errors && pipe(error_ends) != 0)) {
    std::perror("pipe");
    std::exit(1);
  }
  winsize size{24, 100, 0, 0};
  terminal.child = forkpty(&terminal.master, nullptr, nullptr, &size);
  if (terminal.child < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  const int mine = terminal.child == 0 ? 1 : 0;
  if (piped) {
    close(out_ends[1 - mine]);
    terminal.output = out_ends[mine];
  }
  if (piped_errors) {
    close(error_ends[1 - mine]);
    terminal.errors = error_ends[mine];
  }
  if (terminal.child == 0) {
    if (piped) dup2(terminal.output, STDOUT_FILENO);
    if (piped_errors) dup2(terminal.errors, STDERR_FILENO);
    setenv("HOME", home.c_str(), 1);
    setenv("TERM", "vt100", 1);
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    std::vector<char*> argv{const_cast<char*>(zelhost.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(zelhost.c_str(), argv.data());
    std::_Exit(127);
  }
  return terminal;
}

// Editing, history, typed text, Ctrl-C at the prompt; ends with Ctrl-D.
void Edit(Terminal& terminal) {
  Await(terminal, "; type help for the commands\r\n");
  Await(terminal, "zel> ");
  Type(terminal, "text T = \"up\"\r");
  Await(terminal, "zel> ");
  Type(terminal, "show T\r");
  Await(terminal, "(2 units)");
  Await(terminal, "zel> ");
  Type(terminal, "\x1b[A");  // the up arrow brings back the last command
  Await(terminal, "show T");
  Type(terminal, "\r");
  Await(terminal, "(2 units)");
  Await(terminal, "zel> ");
  Type(terminal, "int N = 1\r");
  Await(terminal, "zel> ");
  Type(terminal,
       "\x12"
       "show");  // Ctrl-R searches back for "show"
  Await(terminal, "show T");
  Type(terminal, "\r");
  Await(terminal, "(2 units)");
  Await(terminal, "zel> ");
  Type(terminal, "text Y = \"Cr\u00E8me\"\r");
  Await(terminal, "zel> ");
  Type(terminal, "show Y\r");
  Await(terminal, "Y = \"Cr\u00E8me\" (5 units)");
  Await(terminal, "zel> ");
  Type(terminal, "text Z = \"\u0141\u00F3d\u017A \u20AC\"\r");
  Await(terminal, "zel> ");
  Type(terminal, "show Z\r");
  Await(terminal, "Z = \"\u0141\u00F3d\u017A \u20AC\" (6 units)");
  Await(terminal, "zel> ");
  Type(terminal, "show T");
  Await(terminal, "show T");
  Type(terminal, "\x03");  // Ctrl-C drops the line typed so far
  Await(terminal, "^C");
  Await(terminal, "zel> ");
  Type(terminal, "show Y\r");  // and the session, its variables, go on
  const size_t after_interrupt = terminal.checked;
  Await(terminal, "(5 units)");
  if (terminal.seen.find("(2 units)", after_interrupt) != std::string::npos) {
    Fail(terminal, "the line cleared by Ctrl-C ran");
  }
  Await(terminal, "zel> ");
  Type(terminal, "\x04");  // Ctrl-D ends the input
}

// Waits until zelhost has taken the SIGINT the terminal sent: two sent
// before it runs would merge into one.
void AwaitInterruptTaken(const Terminal& terminal) {
  const std::string status = "/proc/" + std::to_string(terminal.child) + "/status";
  const Deadline deadline("SIGINT taken");
  for (;;) {
    std::ifstream file(status);
    bool pending = false;
    for (std::string line; std::getline(file, line);) {
      if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      pending = pending || (mask & (1ULL << (SIGINT - 1))) != 0;
    }
    if (!pending) return;
    if (deadline.Passed()) Fail(terminal, "SIGINT never taken");
    poll(nullptr, 0, 1);
  }
}

std::string MakeFifo() {
  std::string fifo = g_fifo_folder + "/script.zel";
  if (mkfifo(fifo.c_str(), 0600) != 0) {
    std::perror("mkfifo");
    std::exit(1);
  }
  return fifo;
}

// The FIFO's writing end, once zelhost has opened it to read: an open that
// waited for a reader would wait for ever if zelhost never came.
int OpenScript(Terminal& terminal, const std::string& fifo) {
  const Deadline deadline("the FIFO opened");
  for (;;) {
    const int script = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (script >= 0) {
      fcntl(script, F_SETFL, fcntl(script, F_GETFL) & ~O_NONBLOCK);
      return script;
    }
    if (errno != ENXIO) Fail(terminal, "cannot open the FIFO");
    if (deadline.Passed()) Fail(terminal, "zelhost never opened " + fifo);
    Drain(terminal, 1);
  }
}

void Send(Terminal& terminal, int script, const std::string& lines) {
  WriteAll(terminal, script, lines, "send the script");
}

// Types a read of the FIFO at the prompt, feeds it lines until zelhost
// shows what they make, then types Ctrl-C; gives the FIFO's writing end.
int InterruptedRead(Terminal& terminal, const std::string& fifo, const std::string& lines,
                    const std::string& shown) {
  Type(terminal, "read " + fifo + "\r");
  const int script = OpenScript(terminal, fifo);
  Send(terminal, script, lines);
  Await(terminal, shown);
  TypeNow(terminal, "\x03");
  Await(terminal, "^C");  // the terminal has sent SIGINT
  return script;
}

// Standard output a pipe: the banner, the prompt and the editor are on the
// terminal all the same, and the results in the pipe.
void PipedOutput(const std::string& zelhost, const std::string& home) {
  Terminal terminal = Start(zelhost, home, {}, true);
  Await(terminal, "; type help for the commands\r\n");
  Await(terminal, "zel> ");
  Type(terminal, "text P = \"piped\"\r");
  Await(terminal, "zel> ");
  Type(terminal, "show P\r");
  Await(terminal, "P = \"piped\" (5 units)", true);
  Await(terminal, "zel> ");
  Type(terminal, "\x1b[A");  // the up arrow, edited on the terminal
  Await(terminal, "show P");
  Type(terminal, "\r");
  Await(terminal, "zel> ");
  Type(terminal, "\x04");
  const int status = AwaitExit(terminal);
  if (status != 0) Fail(terminal, "zelhost ended with status " + std::to_string(status));
  if (terminal.piped.find("zel> ") != std::string::npos) {
    Fail(terminal, "the prompt went into the pipe:\n" + terminal.piped);
  }
  close(terminal.output);
}

// Ctrl-C during a read at the prompt (the file a FIFO that stays open with
// no next line) stops it at once, whether it waits already or still runs
// its last line; the variables and the session go on.
void InterruptRead(const std::string& zelhost, const std::string& home) {
  const std::string fifo = MakeFifo();
  Terminal terminal = Start(zelhost, home);
  Await(terminal, "zel> ");
  Type(terminal, "int KEEP = 7\r");
  Await(terminal, "zel> ");
  const int script =
      InterruptedRead(terminal, fifo, "set KEEP = 8\nshow KEEP\n", "KEEP = 8 (0x00000008)");
  Await(terminal, "<stdin>:2: read " + fifo + " stopped by Ctrl-C after line 2\r\n");
  close(script);
  Await(terminal, "zel> ");
  Type(terminal, "show KEEP\r");
  Await(terminal, "KEEP = 8 (0x00000008)");
  Await(terminal, "zel> ");
  Type(terminal, "\x04");
  const int status = AwaitExit(terminal);
  std::remove(fifo.c_str());
  // The stopped read was reported at the prompt, and is forgotten.
  if (status != 0) Fail(terminal, "the session ended with status " + std::to_string(status));
}

// A mistyped line and a failed expect at the prompt are reported there and
// leave the exit status alone.
void ForgivenAtPrompt(const std::string& zelhost, const std::string& home) {
  Terminal terminal = Start(zelhost, home);
  Await(terminal, "zel> ");
  Type(terminal, "bogus command\r");
  Await(terminal, "<stdin>:1: unknown command 'bogus' (try 'help')\r\n");
  Await(terminal, "zel> ");
  Type(terminal, "int N = 1\r");
  Await(terminal, "zel> ");
  Type(terminal, "expect N == 2\r");
  Await(terminal, "<stdin>:3: expected 2 (0x00000002), got 1 (0x00000001)\r\n");
  Await(terminal, "zel> ");
  Type(terminal, "\x04");
  Await(terminal, "<stdin>: 1 of 1 expectations failed\r\n");
  const int status = AwaitExit(terminal);
  if (status != 0) Fail(terminal, "a typo at the prompt gave status " + std::to_string(status));
}

// A script named before the prompt ('-') keeps its failure in the status.
void NamedScriptKeepsItsStatus(const std::string& zelhost, const std::string& home) {
  const std::string bad = home + "/bad.zel";
  std::ofstream(bad) << "bogus\n";
  Terminal terminal = Start(zelhost, home, {bad, "-"});
  Await(terminal, "bad.zel:1: unknown command 'bogus' (try 'help')\r\n");
  Await(terminal, "zel> ");
  Type(terminal, "int N = 1\r");
  Await(terminal, "zel> ");
  Type(terminal, "\x04");
  const int status = AwaitExit(terminal);
  std::remove(bad.c_str());
  if (status != 1) Fail(terminal, "a failed script gave status " + std::to_string(status));
}

// Waits until zelhost is blocked opening a file: a FIFO with no writer.
void AwaitOpening(const Terminal& terminal) {
  const std::string call = "/proc/" + std::to_string(terminal.child) + "/syscall";
  const Deadline deadline("the FIFO's open blocked");
  for (;;) {
    std::ifstream file(call);
    std::string number;  // or "running"
    if (!(file >> number)) Fail(terminal, "cannot read " + call);
    if (number == std::to_string(SYS_openat)) return;
    if (deadline.Passed()) Fail(terminal, "zelhost never waited to open the FIFO");
    poll(nullptr, 0, 1);
  }
}

// A second Ctrl-C while the read has yet to open its file (a FIFO no one
// writes), never to reach a safe point, ends zelhost as Ctrl-C during a
// script does.
void InterruptReadTwice(const std::string& zelhost, const std::string& home) {
  const std::string fifo = MakeFifo();
  Terminal terminal = Start(zelhost, home);
  Await(terminal, "zel> ");
  Type(terminal, "read " + fifo + "\r");
  AwaitOpening(terminal);
  TypeNow(terminal, "\x03");
  Await(terminal, "^C");
  AwaitInterruptTaken(terminal);
  TypeNow(terminal, "\x03");
  const int status = AwaitExit(terminal);
  std::remove(fifo.c_str());
  if (status != 130) Fail(terminal, "Ctrl-C twice gave status " + std::to_string(status));
}

// A script that waits for its next line on a FIFO is stopped by Ctrl-C.
void InterruptScript(const std::string& zelhost, const std::string& home) {
  const std::string fifo = MakeFifo();
  Terminal terminal = Start(zelhost, home, {fifo});
  const int script = OpenScript(terminal, fifo);
  Send(terminal, script, "text T = \"x\"\nshow T\n");
  Await(terminal, "T = \"x\" (1 unit)");
  TypeNow(terminal, "\x03");
  const int status = AwaitExit(terminal);
  close(script);
  std::remove(fifo.c_str());
  if (status != 130) Fail(terminal, "Ctrl-C in a script gave status " + std::to_string(status));
  if (terminal.seen.find("type help") != std::string::npos) {
    Fail(terminal, "a script run at a terminal printed the banner");
  }
}

// A suite folder of two scripts: a.zel, then b.zel, which reads a FIFO
// that waits for the test; gives the FIFO's name.
std::string WaitingSuite(const std::string& name) {
  const std::string suite = g_fifo_folder + "/" + name;
  std::string fifo = suite + "/wait";
  if (mkdir(suite.c_str(), 0700) != 0 || mkfifo(fifo.c_str(), 0600) != 0) {
    std::perror(suite.c_str());
    std::exit(1);
  }
  std::ofstream(suite + "/a.zel") << "int N = 1\n";
  std::ofstream(suite + "/b.zel") << "read wait\n";
  return fifo;
}

void RemoveSuite(const std::string& fifo) {
  const std::string suite = fifo.substr(0, fifo.rfind('/'));
  for (const char* name : {"wait", "a.zel", "b.zel", "a.out.new", "b.out.new"})
    std::remove((suite + "/" + name).c_str());
  rmdir(suite.c_str());
}

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

// A --check at a terminal that takes more than a second counts the scripts
// checked on standard error, in place, and clears the count before anything
// else is printed and at the end. One with standard error a pipe, started
// first and so as long under way, shows no count anywhere.
void CheckProgress(const std::string& zelhost, const std::string& home) {
  const std::string fifo_piped = WaitingSuite("piped");
  const std::string fifo_shown = WaitingSuite("shown");
  const std::string suite_piped = fifo_piped.substr(0, fifo_piped.rfind('/'));
  const std::string suite_shown = fifo_shown.substr(0, fifo_shown.rfind('/'));
  Terminal piped = Start(zelhost, home, {"--check", "-j", "1", suite_piped}, true, true);
  Terminal shown = Start(zelhost, home, {"--check", "-j", "1", suite_shown});
  Await(shown, "checked 1 of 2");
  for (auto [terminal, fifo] : {std::pair{&shown, fifo_shown}, std::pair{&piped, fifo_piped}}) {
    const int script = OpenScript(*terminal, fifo);
    Send(*terminal, script, "int M = 2\n");
    close(script);
  }
  const std::string cleared = "\r" + std::string(std::strlen("checked 1 of 2"), ' ') + "\r";
  Await(shown, cleared + "0 of 2 scripts gave their expected output\r\n");
  if (const int status = AwaitExit(shown); status != 2)
    Fail(shown, "--check at a terminal gave status " + std::to_string(status));
  if (shown.seen.find("checked 1 of 2" + cleared) == std::string::npos)
    Fail(shown, "the count was not cleared before the next verdict");
  const int status = AwaitExit(piped);
  const std::string printed = piped.seen + ReadToEnd(piped.output) + ReadToEnd(piped.errors);
  if (status != 2 || printed.find("checked") != std::string::npos)
    Fail(piped, "--check into pipes gave status " + std::to_string(status) + " and:\n" + printed);
  RemoveSuite(fifo_piped);
  RemoveSuite(fifo_shown);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shell_terminal ZELHOST WORKDIR\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);  // a closed terminal or FIFO fails the write that meets it
  std::string home = std::string(argv[2]) + "/terminal-home-XXXXXX";
  if (mkdtemp(home.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_fifo_folder = "/tmp/zel-terminal-XXXXXX";
  if (mkdtemp(g_fifo_folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  Terminal terminal = Start(argv[1], home);
  Edit(terminal);
  const int status = AwaitExit(terminal);
  if (std::getenv("ZEL_TERMINAL_SHOW"))
    std::fprintf(stderr, "%s\n", Visible(terminal.seen).c_str());
  if (status != 0) Fail(terminal, "zelhost ended with status " + std::to_string(status));

  // libedit writes a blank as \040.
  std::ifstream file(home + "/.zelhost_history");
  std::stringstream read;
  read << file.rdbuf();
  std::string history = read.str();
  for (size_t at = 0; (at = history.find("\\040", at)) != std::string::npos;) {
    history.replace(at, 4, " ");
  }
  if (history.find("show T\n") == std::string::npos ||
      history.find("int N = 1\n") == std::string::npos ||
      history.find("text Y = \"Cr\u00E8me\"\n") == std::string::npos) {
    Fail(terminal, "the history file lacks the commands:\n" + history);
  }
  PipedOutput(argv[1], home);
  ForgivenAtPrompt(argv[1], home);
  NamedScriptKeepsItsStatus(argv[1], home);
  InterruptRead(argv[1], home);
  InterruptReadTwice(argv[1], home);
  std::remove((home + "/.zelhost_history").c_str());
  InterruptScript(argv[1], home);
  CheckProgress(argv[1], home);
  rmdir(home.c_str());
  rmdir(g_fifo_folder.c_str());
  std::printf("slowest wait: %lld ms, for %s\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(g_slowest).count()),
              g_slowest_wait.c_str());
  return 0;
}

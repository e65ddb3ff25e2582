// A console on Win32. A byte read of the console gives text in the OEM code
// page, and a byte write is taken in the output code page, so a console is
// read with ReadConsoleW and written with WriteConsoleW, the UTF-16 turned
// into the shell's UTF-8 by utf.h. The console edits the line itself.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <streambuf>

#include "stop_request.h"
#include "terminal.h"
#include "utf.h"

namespace {

constexpr int INTERRUPT_STATUS = 130;  // as a POSIX shell reports SIGINT

// The console's control handler runs on a thread of its own: these tell it
// whether a line is being read and whether a command is to be stopped, and
// tell the reader that Ctrl-C came.
std::atomic<bool> g_at_prompt{false};
std::atomic<bool> g_stops_commands{false};
std::atomic<bool> g_interrupted{false};

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (g_at_prompt) {
    g_interrupted = true;
    return TRUE;
  }
  if (g_stops_commands && !StopRequested()) {
    RequestStop();
    return TRUE;
  }
  // Every line's output is already out; nothing else is worth waiting for.
  TerminateProcess(GetCurrentProcess(), INTERRUPT_STATUS);
  return TRUE;
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Writes UTF-16 to a console, in chunks it takes whole.
void WriteUnits(HANDLE console, const std::u16string& units) {
  for (size_t done = 0; done < units.size();) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(units.size() - done, 8192));
    if (!WriteConsoleW(console, units.data() + done, chunk, &written, nullptr) || written == 0) {
      return;
    }
    done += written;
  }
}

// A stream buffer that writes UTF-8 to a console as UTF-16. A sequence cut
// by a flush waits for its other bytes.
class ConsoleBuffer : public std::streambuf {
 public:
  ConsoleBuffer(std::ostream& stream, HANDLE console)
      : stream_(stream), console_(console), previous_(stream.rdbuf(this)) {}
  ~ConsoleBuffer() override {
    Write();
    stream_.rdbuf(previous_);
  }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) bytes_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes_.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    Write();
    return 0;
  }

 private:
  void Write() {
    std::u16string units;
    bytes_.erase(0, Utf8ToUtf16(bytes_, units));
    WriteUnits(console_, units);
  }

  std::ostream& stream_;
  HANDLE console_;
  std::streambuf* previous_;
  std::string bytes_;
};

// What one read of a typed line came to.
enum class Typed { Line, Interrupted, End };

constexpr char16_t CTRL_D = 0x04;
constexpr char16_t CTRL_Z = 0x1A;

// Reads up to the line's end. A console ends the read at Ctrl-C with nothing
// read (Wine 8's goes on reading: there Ctrl-C at the prompt does nothing).
// Ctrl-D ends the read too, as asked of the console, and on an empty line
// is the end of input, as natively; so is a line that begins with Ctrl-Z,
// as the console's own programs take it.
Typed ReadTypedLine(HANDLE input, std::u16string& units, bool& too_long) {
  units.clear();
  too_long = false;
  g_interrupted = false;
  g_at_prompt = true;
  Typed typed = Typed::End;
  for (;;) {
    constexpr DWORD CHUNK = 4096;
    char16_t buffer[CHUNK];
    DWORD read = 0;
    CONSOLE_READCONSOLE_CONTROL control = {};
    control.nLength = sizeof control;
    control.dwCtrlWakeupMask = 1u << CTRL_D;
    const bool ok = ReadConsoleW(input, buffer, CHUNK, &read, &control) != 0;
    if (ok && read == 0 && (g_interrupted || GetLastError() == ERROR_OPERATION_ABORTED)) {
      typed = Typed::Interrupted;
      break;
    }
    if (!ok || read == 0) break;
    std::u16string chunk(buffer, read);
    if (const size_t at = chunk.find(CTRL_D); at != std::u16string::npos) {
      if (units.empty() && chunk.size() == 1) break;
      chunk.erase(at, 1);  // Ctrl-D within some text: go on reading the line
    }
    if (units.size() < SCRIPT_LINE_MAX) {
      units += chunk;
    } else {
      too_long = true;
    }
    if (!chunk.empty() && chunk.back() == u'\n') {
      typed = !units.empty() && units[0] == CTRL_Z ? Typed::End : Typed::Line;
      break;
    }
  }
  g_at_prompt = false;
  while (!units.empty() && (units.back() == u'\n' || units.back() == u'\r')) units.pop_back();
  return typed;
}

// The console's screen: standard output when that is it, else the console
// itself, opened anew.
HANDLE ConsoleOutput() {
  if (IsConsole(STD_OUTPUT_HANDLE)) return GetStdHandle(STD_OUTPUT_HANDLE);
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

class ConsoleLines : public LineSource {
 public:
  ConsoleLines(HANDLE input, const std::string& banner, std::string prompt)
      : input_(input), output_(ConsoleOutput()), prompt_(std::move(prompt)) {
    Show(banner + "\n");
  }
  ~ConsoleLines() override {
    if (output_ != GetStdHandle(STD_OUTPUT_HANDLE) && output_ != INVALID_HANDLE_VALUE) {
      CloseHandle(output_);
    }
  }
  ConsoleLines(const ConsoleLines&) = delete;
  ConsoleLines& operator=(const ConsoleLines&) = delete;

  bool Next(std::string& line, bool& too_long) override {
    std::u16string units;
    for (;;) {
      Show(prompt_);
      const Typed typed = ReadTypedLine(input_, units, too_long);
      if (typed == Typed::Line) break;
      Show(typed == Typed::Interrupted ? "^C\n" : "\n");
      if (typed == Typed::End) return false;
    }
    line = Utf16ToUtf8(units);
    too_long = too_long || line.size() > SCRIPT_LINE_MAX;
    if (too_long) line.clear();
    return true;
  }

 private:
  // What a command printed is out before the prompt follows it.
  void Show(const std::string& text) {
    std::cout << std::flush;
    WriteUnits(output_, WholeUtf8ToUtf16(text));
  }

  HANDLE input_;
  HANDLE output_;
  std::string prompt_;
};

}  // namespace

// Scripts are read as bytes (a text-mode read would stop at a 0x1A byte).
// What reaches a console through a byte write (a crash report) is UTF-8.
void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCtrlHandler(OnControl, TRUE);
  if (IsConsole(STD_OUTPUT_HANDLE)) {
    static ConsoleBuffer out(std::cout, GetStdHandle(STD_OUTPUT_HANDLE));
  }
  if (IsConsole(STD_ERROR_HANDLE)) {
    static ConsoleBuffer err(std::cerr, GetStdHandle(STD_ERROR_HANDLE));
  }
}

bool InputIsTerminal() {
  return IsConsole(STD_INPUT_HANDLE);
}

bool ErrorIsTerminal() {
  return IsConsole(STD_ERROR_HANDLE);
}

std::unique_ptr<LineSource> TerminalLines(const std::string& banner, const std::string& prompt) {
  return std::make_unique<ConsoleLines>(GetStdHandle(STD_INPUT_HANDLE), banner, prompt);
}

InterruptStopsCommands::InterruptStopsCommands() {
  ClearStopRequest();
  g_stops_commands = true;
}

InterruptStopsCommands::~InterruptStopsCommands() {
  g_stops_commands = false;
  ClearStopRequest();
}

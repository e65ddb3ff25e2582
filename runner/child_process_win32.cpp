// Children through CreateProcessW, with pipes for their standard input and
// output; only the child's ends are inheritable, and only while it starts.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <thread>

#include "child_process.h"
#include "utf.h"

namespace {

// A HANDLE is kept as an integer in the header, which names no Windows type.
HANDLE Handle(intptr_t value) {
  return reinterpret_cast<HANDLE>(value);  // NOLINT(performance-no-int-to-ptr)
}

intptr_t Value(HANDLE handle) {
  return reinterpret_cast<intptr_t>(handle);
}

// One argument as CommandLineToArgvW reads it back: quoted, each quote
// escaped, and backslashes doubled where a quote follows them.
void AppendQuoted(std::u16string& line, const std::u16string& argument) {
  line += u'"';
  size_t backslashes = 0;
  for (const char16_t unit : argument) {
    if (unit == u'\\') {
      ++backslashes;
      continue;
    }
    line.append(unit == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    backslashes = 0;
    line += unit;
  }
  line.append(2 * backslashes, u'\\');
  line += u'"';
}

std::string SystemMessage(DWORD error) {
  return "error " + std::to_string(error);
}

// A handle's value as digits: anything else is none.
HANDLE HandleFrom(const std::string& digits) {
  uintptr_t value = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9' || value > UINTPTR_MAX / 10) return nullptr;
    value = value * 10 + static_cast<uintptr_t>(digit - '0');
  }
  return Handle(static_cast<intptr_t>(value));
}

// A handle to this process that only waits on it, inheritable, its value in
// PARENT_VARIABLE of the environment every child inherits (they are all
// workers): made once, before the first child starts.
void HandOverOwnHandle() {
  static const bool HANDED = [] {
    HANDLE self = nullptr;
    return DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                           SYNCHRONIZE, TRUE, 0) &&
           SetEnvironmentVariableA(PARENT_VARIABLE,
                                   std::to_string(reinterpret_cast<uintptr_t>(self)).c_str());
  }();
  static_cast<void>(HANDED);
}

}  // namespace

std::string OwnProgram() {
  std::u16string path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return Utf16ToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
}

ChildProcess::~ChildProcess() {
  Wait();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         std::string& why) {
  HANDLE child_input = nullptr;
  HANDLE to_child = nullptr;
  HANDLE from_child = nullptr;
  HANDLE child_output = nullptr;
  if (!CreatePipe(&child_input, &to_child, nullptr, 0)) {
    why = SystemMessage(GetLastError());
    return false;
  }
  if (!CreatePipe(&from_child, &child_output, nullptr, 0)) {
    why = SystemMessage(GetLastError());
    CloseHandle(child_input);
    CloseHandle(to_child);
    return false;
  }
  HandOverOwnHandle();
  SetHandleInformation(child_input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(child_output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  std::u16string line;
  AppendQuoted(line, WholeUtf8ToUtf16(program));
  for (const std::string& argument : arguments) {
    line += u' ';
    AppendQuoted(line, WholeUtf8ToUtf16(argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input;
  startup.hStdOutput = child_output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  const BOOL created = CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(line.data()), nullptr,
                                      nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
  const DWORD error = GetLastError();
  CloseHandle(child_input);
  CloseHandle(child_output);
  if (!created) {
    why = SystemMessage(error);
    CloseHandle(to_child);
    CloseHandle(from_child);
    return false;
  }
  CloseHandle(started.hThread);
  input_ = Value(to_child);
  output_ = Value(from_child);
  process_ = Value(started.hProcess);
  return true;
}

bool ChildProcess::Write(const std::string& bytes) const {
  return input_ != -1 && WriteChannel(input_, bytes.data(), bytes.size());
}

size_t ChildProcess::Read(char* buffer, size_t size) const {
  DWORD got = 0;
  if (!ReadFile(Handle(output_), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}

int ChildProcess::Wait() {
  if (input_ != -1) CloseHandle(Handle(input_));
  input_ = -1;
  if (output_ != -1) CloseHandle(Handle(output_));
  output_ = -1;
  if (process_ == -1) return status_;
  WaitForSingleObject(Handle(process_), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(Handle(process_), &code);
  CloseHandle(Handle(process_));
  process_ = -1;
  status_ = static_cast<int>(code);
  return status_;
}

intptr_t TakeStandardOutput() {
  HANDLE channel = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_OUTPUT_HANDLE), GetCurrentProcess(),
                  &channel, 0, FALSE, DUPLICATE_SAME_ACCESS);
  _dup2(_fileno(stderr), _fileno(stdout));
  SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
  return Value(channel);
}

// Windows has no signal for a parent's end, and a job object cannot be had
// where zelhost.exe already runs in one (Windows 7 nests none): a thread
// waits on the parent's handle instead. A handle that is not one ends the
// wait at once, and so the child, as a parent already gone does. A worker
// started by hand has no parent's handle.
void EndWithParent() {
  char value[32];
  const DWORD length = GetEnvironmentVariableA(PARENT_VARIABLE, value, sizeof value);
  if (length == 0) return;
  HANDLE parent = length < sizeof value ? HandleFrom(std::string(value, length)) : nullptr;
  std::thread([parent] {
    WaitForSingleObject(parent, INFINITE);
    EndNow(1);
  }).detach();
}

// Not ExitProcess, which would wait for the loader's lock in each module's
// detach while another thread may hold it.
void EndNow(int status) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  for (;;) Sleep(INFINITE);
}

bool WriteChannel(intptr_t channel, const char* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    DWORD written = 0;
    if (!WriteFile(Handle(channel), bytes + done, static_cast<DWORD>(size - done), &written,
                   nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

size_t ReadStandardInput(char* buffer, size_t size) {
  DWORD got = 0;
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got, nullptr))
    return 0;
  return got;
}

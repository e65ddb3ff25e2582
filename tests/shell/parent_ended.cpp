// zelhost.exe --check ended by TerminateProcess, as a CI job's time limit
// ends it, while its worker spins in a plug-in call that never returns: the
// worker must end too, not spin on for ever, and of its --junit report
// there must be nothing, neither an empty file nor the report an earlier
// run left. Windows only (natively the death signal does it,
// check_killed.sh).
//   parent_ended ZELHOST SPIN_PLUGIN FOLDER
// Exit status 0 when the worker ended, 1 with why when not.
#include <windows.h>
// windows.h first: tlhelp32.h needs its types.
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Generous: a busy machine under Wine is slow to start a process.
constexpr DWORD DEADLINE_MS = 60000;
constexpr DWORD PAUSE_MS = 50;

std::vector<std::u16string> Arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::u16string> arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(reinterpret_cast<char16_t*>(wide[i]));
  LocalFree(wide);
  return arguments;
}

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// From the current folder, so that it holds in another.
std::u16string FullPath(const std::u16string& path) {
  std::u16string full(GetFullPathNameW(Wide(path), 0, nullptr, nullptr), u'\0');
  const DWORD length = GetFullPathNameW(Wide(path), static_cast<DWORD>(full.size()),
                                        reinterpret_cast<wchar_t*>(full.data()), nullptr);
  full.resize(length);
  return full;
}

bool Fail(const char* why) {
  std::printf("FAIL: %s\n", why);
  return false;
}

// The first child of parent, once it has one.
DWORD ChildOf(DWORD parent) {
  for (DWORD waited = 0; waited < DEADLINE_MS; waited += PAUSE_MS) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD child = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && child == 0;
         more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID == parent) child = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    if (child != 0) return child;
    Sleep(PAUSE_MS);
  }
  return 0;
}

// The spinning plug-in sets its event just before it spins.
bool Spins(HANDLE worker, DWORD worker_id) {
  const std::string name = "zelspin-" + std::to_string(worker_id);
  HANDLE spinning = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  const HANDLE either[] = {spinning, worker};
  const DWORD woken = WaitForMultipleObjects(2, either, FALSE, DEADLINE_MS);
  CloseHandle(spinning);
  return woken == WAIT_OBJECT_0;
}

bool WorkerEndsWithParent(const std::u16string& zelhost, const std::u16string& plugin) {
  std::u16string line =
      u"\"" + zelhost + u"\" --plugin \"" + plugin + u"\" --junit report.xml --check spin.zel";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION parent{};
  if (!CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &parent))
    return Fail("cannot start zelhost");
  CloseHandle(parent.hThread);
  const DWORD worker_id = ChildOf(parent.dwProcessId);
  HANDLE worker = worker_id == 0
                      ? nullptr
                      : OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE,
                                    FALSE, worker_id);
  const bool spins = worker != nullptr && Spins(worker, worker_id);
  TerminateProcess(parent.hProcess, 1);
  WaitForSingleObject(parent.hProcess, DEADLINE_MS);
  CloseHandle(parent.hProcess);
  if (worker == nullptr) return Fail("zelhost started no worker");
  if (!spins) {
    TerminateProcess(worker, 1);
    return Fail("the worker did not spin in the plug-in");
  }
  const bool ended = WaitForSingleObject(worker, DEADLINE_MS) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(worker, 1);
  CloseHandle(worker);
  if (!ended) return Fail("the worker outlived its parent");
  if (GetFileAttributesW(L"report.xml") != INVALID_FILE_ATTRIBUTES ||
      GetFileAttributesW(L"report.xml.partial") != INVALID_FILE_ATTRIBUTES)
    return Fail("the ended run left a report");
  return true;
}

}  // namespace

int main() {
  const std::vector<std::u16string> arguments = Arguments();
  if (arguments.size() != 4) {
    std::printf("usage: parent_ended ZELHOST SPIN_PLUGIN FOLDER\n");
    return 2;
  }
  const std::u16string zelhost = FullPath(arguments[1]);
  const std::u16string plugin = FullPath(arguments[2]);
  CreateDirectoryW(Wide(arguments[3]), nullptr);
  if (!SetCurrentDirectoryW(Wide(arguments[3]))) return Fail("cannot enter the folder") ? 0 : 1;
  std::FILE* script = _wfopen(L"spin.zel", L"wb");
  if (script == nullptr) return Fail("cannot write spin.zel") ? 0 : 1;
  std::fputs("User5(\"A\", 7)\n", script);
  std::fclose(script);
  std::FILE* earlier = _wfopen(L"report.xml", L"wb");
  if (earlier == nullptr) return Fail("cannot write report.xml") ? 0 : 1;
  std::fputs("<testsuite tests=\"0\"/>\n", earlier);
  std::fclose(earlier);
  if (!WorkerEndsWithParent(zelhost, plugin)) return 1;
  std::printf("the worker ended with its parent, and left no report\n");
  return 0;
}

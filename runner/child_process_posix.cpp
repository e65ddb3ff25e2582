// Children through posix_spawn, their pipes closed on exec in every other
// child, so that a worker's end of input is seen when it ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "child_process.h"

namespace {

// The parent's environment, its own pid in PARENT_VARIABLE.
std::vector<std::string> ChildEnvironment() {
  const std::string name = std::string(PARENT_VARIABLE) + "=";
  std::vector<std::string> environment{name + std::to_string(getpid())};
  // An inherited entry of the same name is left out, as when a worker starts children of its own,
  // so the child finds one value only. The compared name includes the equals sign, so a variable
  // whose longer name merely begins alike is kept.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, name.c_str(), name.size()) != 0) environment.emplace_back(*entry);
  }
  return environment;
}

// The pointers borrow the strings' own storage, so words must outlive them and stay unchanged
// until the spawn is over. The null at the end is how argv and envp show their length.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string OwnProgram() {
  std::vector<char> path(PATH_MAX);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return "";
    // readlink cuts a long path without an error and adds no null. A full buffer may therefore
    // hold a cut path: 4096 bytes in 4096 are read again into 8192.
    if (static_cast<size_t>(length) < path.size()) return std::string(path.data(), length);
    path.resize(path.size() * 2);
  }
}

ChildProcess::~ChildProcess() {
  Wait();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         std::string& why) {
  int to_child[2];
  int from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    close(to_child[0]);
    close(to_child[1]);
    return false;
  }
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lack the close-on-exec flag, so the child keeps the pipes as
  // descriptors 0 and 1 alone.
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // A child that ended must give a write error here, not end this process;
  // the child itself keeps the usual disposition.
  static const bool PIPES_IGNORED = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  static_cast<void>(PIPES_IGNORED);
  // An ignored signal stays ignored across exec, unlike one with a handler, so the default has to
  // be asked for.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t usual;
  sigemptyset(&usual);
  sigaddset(&usual, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the child's output end, Read would never come to an end after the
  // child had gone.
  close(to_child[0]);
  close(from_child[1]);
  // posix_spawn returns its error number instead of setting errno.
  if (failed != 0) {
    why = std::strerror(failed);
    close(to_child[1]);
    close(from_child[0]);
    return false;
  }
  // Set only on success, so that after a failed start Wait finds nothing to close or wait for and
  // gives -1.
  input_ = to_child[1];
  output_ = from_child[0];
  process_ = pid;
  return true;
}

bool ChildProcess::Write(const std::string& bytes) const {
  return input_ >= 0 && WriteChannel(input_, bytes.data(), bytes.size());
}

size_t ChildProcess::Read(char* buffer, size_t size) const {
  for (;;) {
    const ssize_t got = read(static_cast<int>(output_), buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return 0;
  }
}

// Both pipes close before the wait: a child waiting for input sees its end, and one blocked
// writing output nobody reads is released. A second call, such as the destructor's, gives the
// saved status.
int ChildProcess::Wait() {
  if (input_ >= 0) close(static_cast<int>(input_));
  input_ = -1;
  if (output_ >= 0) close(static_cast<int>(output_));
  output_ = -1;
  if (process_ < 0) return status_;
  int status = 0;
  while (waitpid(static_cast<pid_t>(process_), &status, 0) < 0 && errno == EINTR) {
  }
  process_ = -1;
  // A child ended by SIGKILL (9) gives 137; one that exits with 1 gives 1.
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return status_;
}

intptr_t TakeStandardOutput() {
  // The copy is taken before dup2 replaces descriptor 1, and numbered from 3 up to stay clear of
  // the standard three.
  const int channel = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  return channel;
}

// The signal comes when the thread that started the worker ends, but that
// thread waits for its worker before it ends. A worker started by hand has
// no parent's pid to hold its own to.
void EndWithParent() {
  // Asked for before the parent is checked: in the other order, a parent ending between the two
  // steps would go unnoticed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const char* parent = std::getenv(PARENT_VARIABLE);
  if (parent != nullptr && getppid() != static_cast<pid_t>(std::strtol(parent, nullptr, 10)))
    raise(SIGKILL);
}

void EndNow(int status) {
  // Skips the atexit handlers and static destructors, which could touch what other threads still
  // use.
  _exit(status);
}

// A write may take only part: if 4 bytes of 10 go, the next starts at the fifth with 6 left.
bool WriteChannel(intptr_t channel, const char* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t written = write(static_cast<int>(channel), bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

size_t ReadStandardInput(char* buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    // An interrupted read is tried again, since the caller would take 0 for the end of input;
    // other errors do count as the end.
    if (errno != EINTR) return 0;
  }
}

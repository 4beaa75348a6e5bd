/*
 * Starts a program with posix_spawnp, keeps its pid, and later ends and reaps it. Start prepares
 * the child's arguments, environment and descriptors before spawning. Running is also the reaper:
 * once it has collected an ended child it sets the pid to -1, so that Stop sends no signal to a
 * number the system may have given to another process. OnPath stands apart and uses none of this
 * state.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace pellimore::bench {
namespace {

constexpr int kKeptFd = 3;
constexpr auto kStopGrace = std::chrono::seconds(1);
constexpr auto kStopPoll = std::chrono::milliseconds(10);

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    result.emplace_back(*entry);
  }
  for (const std::string& change : changes) {
    // The name keeps its '=', so that changing PATH leaves a variable such as PATH_X alone.
    // "DISPLAY=:5" has 10 characters against 8 for its name, so it replaces the old entry;
    // "QT_QPA_PLATFORM=" is no longer than its name, so the variable is only removed.
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(result, [&](const std::string& e) { return e.starts_with(name); });
    if (change.size() > name.size()) {
      result.push_back(change);
    }
  }
  return result;
}

// The pointers lead into the strings' own buffers, so `strings` must stay alive and unchanged
// until the spawn returns. The null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Status ChildProcess::Start(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, const std::string& logPath,
                           int keepFd) {
  Stop();
  std::vector<std::string> args = argv;
  std::vector<std::string> env = ChangedEnvironment(environment);
  std::vector<char*> argPointers = Pointers(args);
  std::vector<char*> envPointers = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order added: descriptor 1 must already be the log when it is copied to
  // 2.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  if (keepFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, keepFd, kKeptFd);
  }
  // Its own process group, so that a signal to the benchmark's terminal does not reach it
  // before the benchmark has had the chance to stop it in order.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  const int error = posix_spawnp(&m_pid, argPointers[0], &actions, &attributes, argPointers.data(),
                                 envPointers.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    // A failed spawn leaves the pid unspecified; -1 keeps Stop from signalling it.
    m_pid = -1;
    return Status::Failure(argv[0] + ": " + std::strerror(error));
  }
  return Status::Ok();
}

bool ChildProcess::Running() {
  if (m_pid <= 0) {
    return false;
  }
  int status = 0;
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_pid = -1;
    return false;
  }
  return true;
}

void ChildProcess::Stop() {
  if (!Running()) {
    return;
  }
  kill(m_pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kStopPoll);
  }
  if (Running()) {
    kill(m_pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait may block; it also removes the zombie.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty PATH entry would turn into "/program", in the root folder.
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace pellimore::bench

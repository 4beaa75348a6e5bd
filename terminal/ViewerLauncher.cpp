#include "terminal/ViewerLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace pellimore {
namespace {

constexpr const char* kViewer = "xdg-open";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

ViewerLauncher::~ViewerLauncher() {
  Reap();
}

bool ViewerLauncher::HaveDisplay() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

Status ViewerLauncher::Open(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The viewer must not draw over the screen nor read the keys meant for Pellimore.
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own keeps the viewer alive when the terminal closes, and away from
  // the terminal's signals.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  std::string program = kViewer;
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, kViewer, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    return Status::Failure(std::string(kViewer) + ": " + std::strerror(error));
  }
  m_children.push_back(pid);
  return Status::Ok();
}

void ViewerLauncher::Reap() {
  std::erase_if(m_children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace pellimore

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore::bench {

// A program the key-to-pixel benchmark starts and owns: the X server, the window manager and
// the three programs it types into. It is stopped when the object goes, so that a failed run
// leaves nothing behind.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` (the program looked up on PATH unless it holds a slash) with the
  // environment of this process changed by `environment` ("NAME=value" sets, "NAME=" alone
  // removes). Its output goes to `logPath`; `keepFd`, when not -1, stays open in the child
  // as descriptor 3.
  Status Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& logPath, int keepFd = -1);

  pid_t pid() const { return m_pid; }

  // True while the program has not ended.
  bool Running();

  // Asks the program to end, and kills it when it has not ended within a second.
  void Stop();

 private:
  pid_t m_pid = -1;
};

// True when `program` is an executable file on PATH.
bool OnPath(const std::string& program);

}  // namespace pellimore::bench

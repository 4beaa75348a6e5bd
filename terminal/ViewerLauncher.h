#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

// Opens files in the user's viewer with xdg-open, started directly (never through a
// shell) with the path as its one argument, detached from the terminal.
class ViewerLauncher {
 public:
  ViewerLauncher() = default;
  virtual ~ViewerLauncher();
  ViewerLauncher(const ViewerLauncher&) = delete;
  ViewerLauncher& operator=(const ViewerLauncher&) = delete;

  // True when there is a graphical display to open a viewer on.
  static bool HaveDisplay();

  // Starts the viewer on the file; fails when xdg-open cannot be started.
  Status Open(const std::string& path);

  // Collects the viewers that have finished, without waiting for the others.
  void Reap();

 private:
  std::vector<pid_t> m_children;
};

}  // namespace pellimore

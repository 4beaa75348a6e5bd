#pragma once

#include <sys/types.h>

#include "Xlib.h"

#include <chrono>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/Status.h"

namespace pellimore::bench {

// A rectangle of the screen in pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The pixels of a rectangle of the screen, 0x00RRGGBB each, row by row.
struct ScreenPicture {
  ScreenRect rect;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[y * rect.width + x]; }
};

// A private X server (Xvfb) with a window manager (openbox) on it, and the benchmark's own
// connection to it. The server offers MIT-SHM and XTEST, which the benchmark needs; both
// programs are stopped when the object goes.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts the server on a free display number with a screen of `width` x `height`, then the
  // window manager; waits a bounded time for each. Logs go to files under `logFolder`.
  Status Start(int width, int height, const std::string& logFolder);

  Display* display() const { return m_display; }
  // The DISPLAY value for the programs started on this server.
  const std::string& name() const { return m_name; }

  // The viewable window of process `pid` (of any process for 0) whose title matches `title`,
  // waited for up to `timeout`; 0 when none came.
  Window WaitForWindow(pid_t pid, const std::regex& title, std::chrono::milliseconds timeout);

  // Raises the window and asks the window manager to give it the keyboard; true once it is
  // the active window, within a bounded wait.
  bool Activate(Window window);

  // Where the window stands on the screen, its frame left out.
  ScreenRect Geometry(Window window);

  // The pixels of `rect`, clipped to the screen.
  ScreenPicture Capture(ScreenRect rect);

 private:
  Status StartServer(int width, int height, const std::string& logFolder);
  Status StartWindowManager(const std::string& logFolder);
  Window ActiveWindow();

  ChildProcess m_server;
  ChildProcess m_windowManager;
  Display* m_display = nullptr;
  std::string m_name;
};

}  // namespace pellimore::bench

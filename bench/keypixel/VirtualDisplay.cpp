/*
 * Runs a private X server with a window manager in it, and finds, activates, measures and
 * photographs the windows that programs open there. Start must succeed before the other methods
 * are used, since they all work through the one connection it opens. Window state is read from
 * properties on the root and on the client windows, and waiting is done by polling them until a
 * deadline. Windows may vanish at any moment, so failed requests are ignored and show up as empty
 * or zero results.
 */
#include "VirtualDisplay.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace pellimore::bench {
namespace {

constexpr auto kServerStartLimit = std::chrono::seconds(15);
constexpr auto kWindowManagerStartLimit = std::chrono::seconds(15);
constexpr auto kActivateLimit = std::chrono::seconds(3);
constexpr auto kWindowPoll = std::chrono::milliseconds(20);
// After the window manager has moved the keyboard, the program itself still has to take
// the focus in; keys sent earlier could go nowhere.
constexpr auto kFocusSettle = std::chrono::milliseconds(150);
constexpr long kNetWmSourcePager = 2;

using Clock = std::chrono::steady_clock;

// One property of a window as 32-bit items (CARDINAL, WINDOW) or bytes (strings).
std::vector<unsigned char> Property(Display* display, Window window, Atom name, Atom type,
                                    int* format = nullptr) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned char> result;
  // The length counts 32-bit units, so at most 4096 bytes are read and a longer property is cut. A
  // missing property or one of another type leaves the result empty.
  if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &actualFormat,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands 32-bit items back as longs.
    const std::size_t itemSize = actualFormat == 32 ? sizeof(long) : actualFormat / 8;
    // Where a long has 8 bytes, two windows come to 16 bytes here, which is the layout FirstLong
    // reads.
    result.assign(data, data + count * itemSize);
    if (format != nullptr) {
      *format = actualFormat;
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  return result;
}

// Gives 0 when there is less than one whole item, so callers can treat a missing property like the
// value 0, which is no valid window.
long FirstLong(const std::vector<unsigned char>& bytes) {
  long value = 0;
  if (bytes.size() >= sizeof(long)) {
    std::memcpy(&value, bytes.data(), sizeof(long));
  }
  return value;
}

std::string Title(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::vector<unsigned char> name =
      Property(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8);
  // Programs that set no UTF-8 title may still have the older WM_NAME, whose type varies.
  if (name.empty()) {
    name = Property(display, window, XA_WM_NAME, AnyPropertyType);
  }
  return std::string(name.begin(), name.end());
}

void ClientWindows(Display* display, Window window, std::vector<Window>& found) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
    return;
  }
  for (unsigned int i = 0; i < count; ++i) {
    // The search goes down the whole tree because a window manager usually puts a client inside a
    // frame of its own, so clients are not direct children of the root.
    found.push_back(children[i]);
    ClientWindows(display, children[i], found);
  }
  if (children != nullptr) {
    XFree(children);
  }
}

// A window that went away between the query and the look at it is no failure of the run.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

VirtualDisplay::~VirtualDisplay() {
  if (m_display != nullptr) {
    // The connection is closed while the server still runs; Xlib ends the process when it finds a
    // connection broken. The window manager is a client too and stops before the server.
    XCloseDisplay(m_display);
  }
  m_windowManager.Stop();
  m_server.Stop();
}

Status VirtualDisplay::Start(int width, int height, const std::string& logFolder) {
  Status status = StartServer(width, height, logFolder);
  if (!status.ok()) {
    return status;
  }
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  Bool pixmaps = False;
  if (!XShmQueryVersion(m_display, &major, &minor, &pixmaps)) {
    return Status::Failure("the X server offers no MIT-SHM");
  }
  if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
    return Status::Failure("the X server offers no XTEST");
  }
  // Xlib's default handler would end the process on the first bad window. The handler holds for
  // the whole process, not just for this display.
  XSetErrorHandler(IgnoreXError);
  return StartWindowManager(logFolder);
}

Status VirtualDisplay::StartServer(int width, int height, const std::string& logFolder) {
  int fds[2];
  if (pipe(fds) != 0) {
    return Status::Failure(std::string("pipe: ") + std::strerror(errno));
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  Status status = m_server.Start(
      {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
      logFolder + "/xvfb.log", fds[1]);
  // With the parent's write end closed, read can report end of file if the server dies early, and
  // the loop need not wait for the deadline.
  close(fds[1]);
  if (!status.ok()) {
    close(fds[0]);
    return status;
  }
  // The server writes its display number to descriptor 3 once it takes connections.
  std::string number;
  const auto deadline = Clock::now() + kServerStartLimit;
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd ready{fds[0], POLLIN, 0};
    // The wait is cut into steps of 100 ms so that the deadline is checked even while the server
    // is silent.
    if (poll(&ready, 1, 100) > 0) {
      char buffer[32];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      // The number may arrive in pieces; only the newline proves it complete. "99\n" becomes the
      // display name ":99".
      number.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    return Status::Failure("Xvfb did not start (see " + logFolder + "/xvfb.log)");
  }
  number.resize(number.find('\n'));
  m_name = ':';
  m_name += number;
  m_display = XOpenDisplay(m_name.c_str());
  if (m_display == nullptr) {
    return Status::Failure("cannot open the display " + m_name);
  }
  return Status::Ok();
}

Status VirtualDisplay::StartWindowManager(const std::string& logFolder) {
  Status status = m_windowManager.Start({"openbox", "--sm-disable"}, {"DISPLAY=" + m_name},
                                        logFolder + "/openbox.log");
  if (!status.ok()) {
    return status;
  }
  const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
  const auto deadline = Clock::now() + kWindowManagerStartLimit;
  while (Clock::now() < deadline) {
    // A running window manager puts the id of its check window on the root; until then this reads
    // as 0.
    if (FirstLong(Property(m_display, DefaultRootWindow(m_display), check, XA_WINDOW)) != 0) {
      return Status::Ok();
    }
    std::this_thread::sleep_for(kWindowPoll);
  }
  return Status::Failure("openbox did not start (see " + logFolder + "/openbox.log)");
}

Window VirtualDisplay::WaitForWindow(pid_t pid, const std::regex& title,
                                     std::chrono::milliseconds timeout) {
  const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
  const auto deadline = Clock::now() + timeout;
  // The windows are looked through at least once, even with a timeout of zero. A pid of 0 matches
  // windows of any process, and a window that is not yet viewable is passed over until a later
  // round.
  do {
    std::vector<Window> windows;
    ClientWindows(m_display, DefaultRootWindow(m_display), windows);
    for (const Window window : windows) {
      XWindowAttributes attributes;
      if ((pid == 0 || FirstLong(Property(m_display, window, pidAtom, XA_CARDINAL)) == pid) &&
          XGetWindowAttributes(m_display, window, &attributes) != 0 &&
          attributes.map_state == IsViewable &&
          std::regex_search(Title(m_display, window), title)) {
        return window;
      }
    }
    std::this_thread::sleep_for(kWindowPoll);
  } while (Clock::now() < deadline);
  return 0;
}

Window VirtualDisplay::ActiveWindow() {
  const Atom active = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
  return static_cast<Window>(
      FirstLong(Property(m_display, DefaultRootWindow(m_display), active, XA_WINDOW)));
}

bool VirtualDisplay::Activate(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kNetWmSourcePager;
  event.xclient.data.l[1] = CurrentTime;
  // The request goes to the root with the substructure masks, since that is where a window manager
  // listens for it.
  XSendEvent(m_display, DefaultRootWindow(m_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XRaiseWindow(m_display, window);
  XFlush(m_display);
  const auto deadline = Clock::now() + kActivateLimit;
  while (Clock::now() < deadline) {
    // Sending proves nothing, as the window manager may refuse; success is read back from the
    // root.
    if (ActiveWindow() == window) {
      std::this_thread::sleep_for(kFocusSettle);
      return true;
    }
    std::this_thread::sleep_for(kWindowPoll);
  }
  return false;
}

ScreenRect VirtualDisplay::Geometry(Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(m_display, window, &attributes) == 0) {
    return {};
  }
  int x = 0;
  int y = 0;
  Window child = 0;
  // The position in the attributes is relative to the parent, often a frame, so the window's own
  // corner is translated to root coordinates.
  XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

ScreenPicture VirtualDisplay::Capture(ScreenRect rect) {
  const Screen* screen = DefaultScreenOfDisplay(m_display);
  // XGetImage fails for a rectangle that leaves the screen, so it is clipped first. The right and
  // bottom edges are taken before x and y are moved: x = -10 with width 100 gives right = 90, then
  // x = 0 and width 90.
  const int right = std::min(rect.x + rect.width, WidthOfScreen(screen));
  const int bottom = std::min(rect.y + rect.height, HeightOfScreen(screen));
  rect.x = std::max(rect.x, 0);
  rect.y = std::max(rect.y, 0);
  rect.width = std::max(right - rect.x, 0);
  rect.height = std::max(bottom - rect.y, 0);
  ScreenPicture picture{rect, {}};
  if (rect.width == 0 || rect.height == 0) {
    // An empty rectangle tells the caller that there are no pixels, whether nothing was on the
    // screen or the read failed.
    picture.rect = {};
    return picture;
  }
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                            static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    picture.rect = {};
    return picture;
  }
  picture.pixels.resize(static_cast<std::size_t>(rect.width) * rect.height);
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      // Pixels are stored row by row in the clipped width, so callers must index with picture.rect
      // and not with the rectangle they asked for. The mask keeps the 24 colour bits.
      picture.pixels[y * rect.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return picture;
}

}  // namespace pellimore::bench

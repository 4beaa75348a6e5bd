#include "terminal/TerminalSession.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/EndSignals.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

// Escape arrives alone or as the start of a key's sequence; a short wait tells them apart
// without a delay anyone notices.
constexpr int kEscapeDelayMs = 25;

termios g_savedTermios{};
bool g_haveSavedTermios = false;
TerminalSession* g_activeSession = nullptr;

// What puts the terminal back from inside a signal handler, where curses cannot be
// called: the saved modes, and the bytes that leave the alternate screen, the keypad's
// application mode and the mouse reports and show the cursor, taken from the terminal's
// description while curses runs.
constexpr std::size_t kRestoreBytesSize = 256;
char g_restoreBytes[kRestoreBytesSize];
volatile std::size_t g_restoreLength = 0;
// xterm's mouse report modes, which curses turns on for the mouse.
constexpr const char* kMouseOff = "\x1b[?1000l\x1b[?1002l\x1b[?1006l";

void RestoreFromSignal() {
  if (g_restoreLength > 0) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, g_restoreBytes, g_restoreLength);
  }
  if (g_haveSavedTermios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  }
}

void NoteRestoreBytes() {
  std::string bytes = kMouseOff;
  for (const char* capability : {"rmkx", "cnorm", "rmcup"}) {
    const char* sequence = tigetstr(const_cast<char*>(capability));
    // tigetstr answers (char*)-1 for a name that is no string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): that sentinel is curses' own.
    if (sequence != nullptr && sequence != reinterpret_cast<const char*>(-1)) {
      bytes += sequence;
    }
  }
  g_restoreLength = 0;
  const std::size_t length = std::min(bytes.size(), kRestoreBytesSize);
  // Bytes for write(2) with their length beside them, never a C string.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(g_restoreBytes, bytes.data(), length);
  g_restoreLength = length;
}

// SIGTSTP only takes note; the program stops itself where it can give the terminal back
// first (TerminalSession::Suspend).
volatile std::sig_atomic_t g_suspendRequested = 0;
int g_suspendPipe[2] = {-1, -1};

void OnSuspendSignal(int) {
  g_suspendRequested = 1;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(g_suspendPipe[1], &byte, 1);
  errno = saved;
}

void RestoreAtExit() {
  if (g_activeSession != nullptr) {
    g_activeSession->Stop();
  }
}

// The program speaks UTF-8 to the terminal. A process started without any locale
// settings (the plain C locale) would show every non-ASCII character as garbage, so it
// takes the C.UTF-8 character type instead.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  PinLocale();
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") != 0) {
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype != nullptr && (std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
  }
}

Status InstallSignalHandlers() {
  static bool installed = false;
  if (installed) {
    return Status::Ok();
  }
  if (Status status = WatchEndSignals(); !status) {
    return status;
  }
  SetSecondSignalAction(RestoreFromSignal);
  if (pipe2(g_suspendPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    // TRANSLATORS: %s is why, as the system says it.
    return Status::Failure(FillIn(Translate(N_("signal pipe: %s")), {std::strerror(errno)}));
  }
  // Installed before curses starts, which then leaves SIGTSTP to the program.
  struct sigaction action {};
  action.sa_handler = OnSuspendSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  std::atexit(RestoreAtExit);
  installed = true;
  return Status::Ok();
}

// The direct-colour variant of a terminal description: "xterm-256color" -> "xterm-direct".
std::string DirectVariant(const std::string& term) {
  std::string base = term;
  const std::string suffix = "-256color";
  if (base.size() > suffix.size() && base.ends_with(suffix)) {
    base.resize(base.size() - suffix.size());
  }
  if (base.ends_with("-direct")) {
    return {};
  }
  return base + "-direct";
}

bool HasDirectColour() {
  return tigetflag(const_cast<char*>("RGB")) > 0 || COLORS >= 0x1000000;
}

}  // namespace

TerminalSession::~TerminalSession() {
  Stop();
}

Status TerminalSession::Start() {
  if (m_active) {
    return Status::Ok();
  }
  ChooseLocale();
  if (Status status = InstallSignalHandlers(); !status) {
    return status;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return Status::Failure(
        Translate(N_("the terminal front end needs a terminal on standard input and output")));
  }
  g_haveSavedTermios = tcgetattr(STDIN_FILENO, &g_savedTermios) == 0;

  // A terminal that announces 24-bit colour while its description offers only a palette
  // is tried under the direct-colour variant of that description first.
  const char* term = std::getenv("TERM");
  if (term != nullptr && AnnouncesTrueColour(std::getenv("COLORTERM"))) {
    const std::string variant = DirectVariant(term);
    if (!variant.empty()) {
      m_screen = newterm(variant.c_str(), stdout, stdin);
    }
  }
  if (m_screen == nullptr) {
    m_screen = newterm(nullptr, stdout, stdin);
  }
  if (m_screen == nullptr) {
    // TRANSLATORS: %s is the terminal's name, as TERM gives it.
    return Status::Failure(
        FillIn(Translate(N_("cannot use the terminal \"%s\"")), {term != nullptr ? term : ""}));
  }
  set_term(m_screen);
  // Every screen is drawn by moving the cursor; a terminal that cannot ("dumb", a printer)
  // would only scroll garbage, so it is refused as an unknown one is.
  const char* moveCursor = tigetstr(const_cast<char*>("cup"));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's "no such capability", as above.
  if (moveCursor == nullptr || moveCursor == reinterpret_cast<char*>(-1)) {
    // Nothing has been drawn, so only the modes newterm set are given back: endwin would
    // also move the cursor to the bottom line, which on such a terminal is a bare carriage
    // return before the message.
    reset_shell_mode();
    delscreen(m_screen);
    m_screen = nullptr;
    // TRANSLATORS: %s is the terminal's name, as TERM gives it.
    return Status::Failure(FillIn(Translate(N_("the terminal \"%s\" cannot move its cursor; run "
                                               "Pellimore in a terminal that can, such as xterm, "
                                               "or on the desktop")),
                                  {term != nullptr ? term : ""}));
  }
  m_active = true;
  g_activeSession = this;

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // curses stops an update to look for keys typed meanwhile, sending what it has so far:
  // a key would reach the terminal in several writes, and show as several pictures. Each
  // key's screen goes out whole instead; the next key is taken right after.
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  mousemask(
      BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED,
      nullptr);
  mouseinterval(0);
  curs_set(0);
  NoteRestoreBytes();

  // NO_COLOR set to anything (https://no-color.org) asks for no colour at all: the
  // program draws as on a terminal without colour, by bold, underline and reverse video.
  const char* noColour = std::getenv("NO_COLOR");
  const bool colourWanted = noColour == nullptr || noColour[0] == '\0';
  if (colourWanted && has_colors() && start_color() == OK) {
    use_default_colors();
    m_depth = DepthFor(COLORS, HasDirectColour());
  } else {
    m_depth = ColourDepth::kMonochrome;
  }
  return Status::Ok();
}

void TerminalSession::Stop() {
  if (!m_active) {
    return;
  }
  m_active = false;
  if (g_activeSession == this) {
    g_activeSession = nullptr;
  }
  curs_set(1);
  endwin();
  delscreen(m_screen);
  m_screen = nullptr;
  std::fflush(stdout);
}

int TerminalSession::Pair(Colour foreground, Colour background) {
  if (m_depth == ColourDepth::kMonochrome) {
    return 0;
  }
  const int pair = alloc_pair(TerminalColourNumber(foreground, m_depth),
                              TerminalColourNumber(background, m_depth));
  return pair < 0 ? 0 : pair;
}

int TerminalSession::PairOfNumbers(int foreground, int background) {
  if (m_depth == ColourDepth::kMonochrome) {
    return 0;
  }
  const int pair = alloc_pair(foreground, background);
  return pair < 0 ? 0 : pair;
}

int TerminalSession::ForegroundPair(Colour foreground) {
  if (m_depth == ColourDepth::kMonochrome) {
    return 0;
  }
  const int pair = alloc_pair(TerminalColourNumber(foreground, m_depth), -1);
  return pair < 0 ? 0 : pair;
}

int TerminalSession::SignalFd() {
  return EndSignalFd();
}

int TerminalSession::ReceivedSignal() {
  return ReceivedEndSignal();
}

int TerminalSession::SuspendFd() {
  return g_suspendPipe[0];
}

bool TerminalSession::TakeSuspendRequest() {
  if (g_suspendRequested == 0) {
    return false;
  }
  g_suspendRequested = 0;
  char bytes[16];
  while (read(g_suspendPipe[0], bytes, sizeof bytes) > 0) {
  }
  return true;
}

void TerminalSession::Suspend() {
  if (m_active) {
    endwin();
    std::fflush(stdout);
  }
  // Stopped as SIGTSTP stops a program that does not catch it; SIGCONT goes on from here.
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &only, &before);
  std::raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  if (m_active) {
    // The screen may have been used by others meanwhile: it is drawn afresh.
    clearok(curscr, TRUE);
    refresh();
  }
}

void SetStyle(WINDOW* window, attr_t attributes, int pair) {
  wattr_set(window, attributes, static_cast<short>(pair < 256 ? pair : 0), &pair);
}

}  // namespace pellimore

#include "terminal/TerminalSession.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pellimore {
namespace {

// Escape arrives alone or as the start of a key's sequence; a short wait tells them apart
// without a delay anyone notices.
constexpr int kEscapeDelayMs = 25;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;
int g_signalPipe[2] = {-1, -1};
termios g_savedTermios{};
bool g_haveSavedTermios = false;
TerminalSession* g_activeSession = nullptr;

// The first signal only takes note, so that the program ends on its ordinary path and
// restores the terminal with endwin there. A second one means the program did not get
// there: the terminal modes are put back with the async-signal-safe tcsetattr and the
// signal's default action ends the process.
void OnEndSignal(int signo) {
  if (g_signal != 0) {
    if (g_haveSavedTermios)
      tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return;
  }
  g_signal = signo;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

void RestoreAtExit() {
  if (g_activeSession != nullptr)
    g_activeSession->Stop();
}

// The program speaks UTF-8 to the terminal. A process started without any locale
// settings (the plain C locale) would show every non-ASCII character as garbage, so it
// takes the C.UTF-8 character type instead.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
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
  if (installed)
    return Status::Ok();
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Status::Failure(std::string("signal pipe: ") + std::strerror(errno));
  }
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : kEndSignals)
    sigaction(signo, &action, nullptr);
  std::atexit(RestoreAtExit);
  installed = true;
  return Status::Ok();
}

// The direct-colour variant of a terminal description: "xterm-256color" -> "xterm-direct".
std::string DirectVariant(const std::string& term) {
  std::string base = term;
  const std::string suffix = "-256color";
  if (base.size() > suffix.size() && base.ends_with(suffix))
    base.resize(base.size() - suffix.size());
  if (base.ends_with("-direct"))
    return {};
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
  if (m_active)
    return Status::Ok();
  ChooseLocale();
  if (Status status = InstallSignalHandlers(); !status)
    return status;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return Status::Failure("the terminal front end needs a terminal on standard input and output");
  }
  g_haveSavedTermios = tcgetattr(STDIN_FILENO, &g_savedTermios) == 0;

  // A terminal that announces 24-bit colour while its description offers only a palette
  // is tried under the direct-colour variant of that description first.
  const char* term = std::getenv("TERM");
  if (term != nullptr && AnnouncesTrueColour(std::getenv("COLORTERM"))) {
    const std::string variant = DirectVariant(term);
    if (!variant.empty())
      m_screen = newterm(variant.c_str(), stdout, stdin);
  }
  if (m_screen == nullptr)
    m_screen = newterm(nullptr, stdout, stdin);
  if (m_screen == nullptr) {
    return Status::Failure(std::string("cannot use the terminal \"") + (term ? term : "") + "\"");
  }
  set_term(m_screen);
  m_active = true;
  g_activeSession = this;

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_RELEASED, nullptr);
  mouseinterval(0);
  curs_set(0);

  if (has_colors() && start_color() == OK) {
    use_default_colors();
    m_depth = DepthFor(COLORS, HasDirectColour());
  } else {
    m_depth = ColourDepth::kMonochrome;
  }
  return Status::Ok();
}

void TerminalSession::Stop() {
  if (!m_active)
    return;
  m_active = false;
  if (g_activeSession == this)
    g_activeSession = nullptr;
  curs_set(1);
  endwin();
  delscreen(m_screen);
  m_screen = nullptr;
  std::fflush(stdout);
}

int TerminalSession::Pair(Colour foreground, Colour background) {
  if (m_depth == ColourDepth::kMonochrome)
    return 0;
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
  if (m_depth == ColourDepth::kMonochrome)
    return 0;
  const int pair = alloc_pair(TerminalColourNumber(foreground, m_depth), -1);
  return pair < 0 ? 0 : pair;
}

int TerminalSession::SignalFd() {
  return g_signalPipe[0];
}

int TerminalSession::ReceivedSignal() {
  return g_signal;
}

void SetStyle(WINDOW* window, attr_t attributes, int pair) {
  wattr_set(window, attributes, static_cast<short>(pair < 256 ? pair : 0), &pair);
}

}  // namespace pellimore

// A paste into the terminal's file-name prompt must cost time in proportion to its length:
// the prompt takes every key already typed before it draws again. This pastes 1,000 and
// 10,000 characters (and Enter) into the prompt, run by curses on a pipe in place of the
// keyboard and with its drawing sent to /dev/null, and fails the run when the long paste
// takes more than 12 times as long as the short one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/TimeKeeper.h"
#include "session/Session.h"
#include "terminal/Curses.h"
#include "terminal/EventSource.h"
#include "terminal/PathPrompt.h"
#include "terminal/TerminalSession.h"

namespace {

constexpr int kShortPaste = 1000;
constexpr int kLongPaste = 10000;
constexpr double kAllowedRatio = 12.0;
constexpr char kEnter = '\r';
constexpr const char* kTerminalType = "xterm-256color";

// Curses on a pipe: what is written to the pipe is what the user typed.
struct PipeTerminal {
  bool Open() {
    int fds[2];
    // Larger than the longest paste, so that a whole one is written before it is read.
    if (::pipe(fds) != 0 || ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 16) < 0 ||
        ::dup2(fds[0], STDIN_FILENO) < 0) {
      return false;
    }
    ::close(fds[0]);
    keyboard = fds[1];
    screen = std::fopen("/dev/null", "w");
    ::setenv("COLUMNS", "100", 1);
    ::setenv("LINES", "40", 1);
    terminal = screen ? newterm(kTerminalType, screen, stdin) : nullptr;
    if (terminal == nullptr) {
      return false;
    }
    set_term(terminal);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    return true;
  }
  ~PipeTerminal() {
    if (terminal != nullptr) {
      endwin();
      delscreen(terminal);
    }
    if (screen != nullptr) {
      std::fclose(screen);
    }
  }

  int keyboard = -1;
  std::FILE* screen = nullptr;
  SCREEN* terminal = nullptr;
};

PipeTerminal* g_terminal = nullptr;

void BM_PasteIntoPrompt(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  std::string keys;
  for (int i = 0; i < length; ++i) {
    keys += static_cast<char>('a' + i % 26);
  }
  keys += kEnter;
  pellimore::Session session;
  pellimore::TerminalSession terminal;
  pellimore::EventSource events(session, terminal);
  for (auto _ : state) {
    if (::write(g_terminal->keyboard, keys.data(), keys.size()) !=
        static_cast<ssize_t>(keys.size())) {
      state.SkipWithError("the paste could not be written");
      return;
    }
    const auto path = pellimore::PromptForPath(events, "Make Report", "A paste.", "");
    if (!path || path->size() != static_cast<std::size_t>(length)) {
      state.SkipWithError("the prompt did not take the whole paste");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_PasteIntoPrompt)
    ->Arg(kShortPaste)
    ->Arg(kLongPaste)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  PipeTerminal terminal;
  if (!terminal.Open()) {
    std::fprintf(stderr, "bench-terminal: curses could not run on a pipe\n");
    return 1;
  }
  g_terminal = &terminal;
  pellimore::bench::TimeKeeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();

  const std::string name = "BM_PasteIntoPrompt/";
  const auto shortPaste = keeper.seconds().find(name + std::to_string(kShortPaste));
  const auto longPaste = keeper.seconds().find(name + std::to_string(kLongPaste));
  if (shortPaste == keeper.seconds().end() || longPaste == keeper.seconds().end()) {
    return 0;  // a filter left one of them out: nothing to compare
  }
  const double ratio = longPaste->second / shortPaste->second;
  std::printf("paste of %d characters %.2f ms, of %d %.2f ms: %.2fx (limit %.1fx)\n", kShortPaste,
              shortPaste->second * 1e3, kLongPaste, longPaste->second * 1e3, ratio, kAllowedRatio);
  return ratio <= kAllowedRatio ? 0 : 1;
}

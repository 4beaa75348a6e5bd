#pragma once

#include "platform/Status.h"
#include "settings/Settings.h"
#include "terminal/Curses.h"
#include "terminal/TerminalColours.h"

namespace pellimore {

// The terminal while Pellimore draws on it: curses started in raw mode with the keypad,
// the mouse and a short Escape delay, the colours it offers, and the signals that end the
// program. Whatever way the program ends (a normal return, exit(), SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, even a second such signal), the terminal is given back as it was found,
// the alternate screen, keypad and mouse modes included.
class TerminalSession {
 public:
  TerminalSession() = default;
  virtual ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes over the terminal on standard input and output.
  Status Start();

  // Gives the terminal back; nothing happens when it is not taken.
  void Stop();

  // No colour when the terminal has none or NO_COLOR is set.
  ColourDepth depth() const { return m_depth; }

  // A colour pair for text in `foreground` on `background` (0x00BBGGRR), or 0 (the
  // terminal's own colours) when the terminal shows no colour.
  int Pair(Colour foreground, Colour background);

  // A colour pair for text in `foreground` on the terminal's own background.
  int ForegroundPair(Colour foreground);

  // A colour pair of two terminal colour numbers (TerminalColours.h); pair 0 when the
  // terminal shows no colour.
  int PairOfNumbers(int foreground, int background);

  // Becomes readable when SIGINT, SIGTERM, SIGHUP or SIGQUIT has asked the program to end.
  static int SignalFd();

  // The signal that asked the program to end, or 0.
  static int ReceivedSignal();

  // Becomes readable when SIGTSTP has asked the program to stop; TakeSuspendRequest then
  // says so once, and the program calls Suspend where it can.
  static int SuspendFd();
  static bool TakeSuspendRequest();

  // Gives the terminal back, stops the program until SIGCONT, then takes the terminal
  // again and draws it afresh.
  void Suspend();

 private:
  bool m_active = false;
  SCREEN* m_screen = nullptr;
  ColourDepth m_depth = ColourDepth::kMonochrome;
};

// Sets the attributes and the colour pair of the window; pairs beyond 255 included.
void SetStyle(WINDOW* window, attr_t attributes, int pair);

}  // namespace pellimore

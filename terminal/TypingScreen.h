#pragma once

#include <string>

#include "terminal/EventSource.h"
#include "terminal/GaugeBar.h"
#include "terminal/PracticeStrip.h"
#include "terminal/TerminalGuide.h"
#include "terminal/TerminalHost.h"
#include "terminal/TerminalSession.h"
#include "terminal/ViewerLauncher.h"

namespace pellimore {

class Session;

// The typing screen: the session's exercise in the settings' colours with the terminal
// cursor as the caret, and the bar with the clock, the error count, the gauges and Stop. It
// plays the parts of the windowed program's view and main window.
class TypingScreen {
 public:
  TypingScreen(TerminalSession& terminal, EventSource& events, Session& session);
  virtual ~TypingScreen() = default;

  // Runs the choice screen and, when an exercise was chosen, the typing screen until the
  // user quits; a cancelled first choice ends it at once.
  void Run();

  // How many columns the text is scrolled to the left so that the caret at `caretColumn`
  // (counted from the left edge of the text) stays in a view `width` columns wide; it
  // moves only when the caret would leave the view.
  static int HorizontalScroll(int current, int caretColumn, int width);

 private:
  // Runs the choice screen; true when it started an exercise, false on Cancel.
  bool NewExercise();
  // Takes up the session's fresh exercise: its title, the bar starting over.
  void ShowNewExercise();
  void OnKey(const Event& event);
  void TypeChar(int code);
  void OnTick();
  void Stop();
  void FinishExercise();
  // After a practice round or a timed test: Enter starts the next at once, Escape shows
  // the end screen's figures and actions.
  void OnKeyAfterRound(const Event& event);
  void StartNextRound();
  void Draw();
  // Where the caret stands on the screen, if it is shown at all.
  struct CaretPlace {
    int y = -1;
    int x = -1;
    bool shown = false;
  };
  CaretPlace DrawText(int top, int height);
  // The keys' hint in the title bar, or what the last key that did nothing has to say.
  void DrawHint(int titleWidth);

  int MillisecondsToNextTick() const;

  TerminalSession& m_terminal;
  EventSource& m_events;
  Session& m_session;
  ViewerLauncher m_viewer;
  TerminalHost m_host{m_events, m_viewer};
  std::string m_title;
  BarValues m_bar;
  bool m_timerRunning = false;
  bool m_quit = false;
  bool m_endPending = false;  // the exercise has ended: the end screen opens after the event
  int m_scrollX = 0;
  bool m_textShown = false;  // the last drawing had room for the text
  CellRect m_stopButton;
  TerminalGuide m_guide;
  bool m_guideWanted = true;       // F9 hides and shows the guide; keyboard:off starts it hidden
  bool m_bellOn = false;           // F8 switches the bell on a wrong key; sound:on starts it on
  const char* m_notice = nullptr;  // why the last key did nothing (N_ marked); null: none
  PracticeStrip m_strip;
  bool m_roundEnded = false;  // a practice round or test is over; Enter starts the next
};

}  // namespace pellimore

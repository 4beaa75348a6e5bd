#pragma once

#include "terminal/Curses.h"

#include <deque>

namespace pellimore {

class Session;
class TerminalSession;

// The keys the screens act on, as the terminal sends them in raw mode.
inline constexpr wint_t kBackspaceKey = 8;
inline constexpr wint_t kTabKey = 9;
inline constexpr wint_t kLineFeedKey = 10;
inline constexpr wint_t kEnterKey = 13;
inline constexpr wint_t kEscapeKey = 27;
inline constexpr wint_t kDeleteKey = 127;

// The code that Ctrl with a letter (A to Z) sends.
constexpr wint_t CtrlKey(char letter) {
  return static_cast<wint_t>(letter - 'A' + 1);
}
// Ctrl+C and Ctrl+Z, which a terminal in raw mode hands on as keys.
inline constexpr wint_t kInterruptKey = CtrlKey('C');
inline constexpr wint_t kSuspendKey = CtrlKey('Z');

// One thing a screen has to react to.
struct Event {
  enum class Kind {
    kKey,      // a character (key) or, with `function`, a curses key code
    kResize,   // the terminal changed size: draw again
    kClick,    // the first mouse button at (x, y)
    kWheel,    // the mouse wheel at (x, y): `wheel` -1 turned up, 1 down
    kTimeout,  // the wait ran out
    kQuit,     // a signal asked the program to end: every screen closes
  };
  Kind kind = Kind::kTimeout;
  wint_t key = 0;
  bool function = false;
  bool alt = false;  // the key came with Alt (the terminal sends Escape before it)
  int x = -1;
  int y = -1;
  int wheel = 0;

  bool IsChar(wint_t ch) const { return kind == Kind::kKey && !function && !alt && key == ch; }
  bool IsFunction(wint_t code) const {
    return kind == Kind::kKey && function && !alt && key == code;
  }
  // Enter, from the main keyboard or the keypad.
  bool IsEnter() const {
    return IsChar(kEnterKey) || IsChar(kLineFeedKey) || IsFunction(KEY_ENTER);
  }
  // How a row of buttons moves its focus for this key: 1 to the next (Tab, Right, Down),
  // -1 to the one before (Shift+Tab, Left, Up), 0 not at all.
  int ButtonStep() const {
    if (IsChar(kTabKey) || IsFunction(KEY_RIGHT) || IsFunction(KEY_DOWN))
      return 1;
    if (IsFunction(KEY_BTAB) || IsFunction(KEY_LEFT) || IsFunction(KEY_UP))
      return -1;
    return 0;
  }
};

// Waits on the keyboard, the thread-message socket and the signal pipes together, so that
// a companion's announcement is taken whatever screen is open, and SIGTSTP stops the
// program with the terminal given back and the exercise's clock stopped. Screens call Next
// in their own loops, the way modal dialogs run their own message loops.
class EventSource {
 public:
  EventSource(Session& session, TerminalSession& terminal)
      : m_session(session), m_terminal(terminal) {}
  virtual ~EventSource() = default;

  // The next event, waiting at most `timeoutMs` milliseconds (-1: no limit). Once a
  // signal has asked the program to end, every call answers kQuit at once.
  Event Next(int timeoutMs);

  bool quitting() const { return m_quitting; }

  // Ctrl+Q and Ctrl+C quit from every screen: Next answers kQuit from then on, as after a
  // signal. A screen that must first end what it runs (the typing screen, which shows the
  // end screen before quitting) takes them as the key Ctrl+Q instead while one of these
  // lives around its call of Next.
  class QuitKeysAsKeys {
   public:
    explicit QuitKeysAsKeys(EventSource& events)
        : m_events(events), m_before(events.m_quitKeysAsKeys) {
      events.m_quitKeysAsKeys = true;
    }
    ~QuitKeysAsKeys() { m_events.m_quitKeysAsKeys = m_before; }
    QuitKeysAsKeys(const QuitKeysAsKeys&) = delete;
    QuitKeysAsKeys& operator=(const QuitKeysAsKeys&) = delete;

   private:
    EventSource& m_events;
    bool m_before;
  };

  // Drops every key already typed and not yet taken, in curses and here; what is not a
  // key (a resize) stays.
  void DropPendingKeys();

 private:
  void ReadKeys();
  void Suspend();

  Session& m_session;
  TerminalSession& m_terminal;
  std::deque<Event> m_pending;
  bool m_quitting = false;
  bool m_quitKeysAsKeys = false;
};

}  // namespace pellimore

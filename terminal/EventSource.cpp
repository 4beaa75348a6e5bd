#include "terminal/EventSource.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>

#include "platform/Clock.h"
#include "session/Session.h"
#include "terminal/TerminalSession.h"

namespace pellimore {

void EventSource::ReadKeys() {
  // curses reads ahead into a buffer of its own, so the keys are taken until it has
  // none left rather than only while the descriptor is readable.
  bool escapeJustRead = false;
  for (;;) {
    wint_t key = 0;
    const int kind = get_wch(&key);
    if (kind == ERR) {
      return;
    }
    Event event;
    if (kind == KEY_CODE_YES && key == KEY_RESIZE) {
      event.kind = Event::Kind::kResize;
    } else if (kind == KEY_CODE_YES && key == KEY_MOUSE) {
      MEVENT mouse{};
      if (getmouse(&mouse) != OK) {
        continue;
      }
      if ((mouse.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) != 0) {
        event.kind = Event::Kind::kWheel;
        event.wheel = (mouse.bstate & BUTTON4_PRESSED) != 0 ? -1 : 1;
        event.x = mouse.x;
        event.y = mouse.y;
        m_pending.push_back(event);
        continue;
      }
      if ((mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) {
        continue;
      }
      event.kind = Event::Kind::kClick;
      event.x = mouse.x;
      event.y = mouse.y;
    } else {
      event.kind = Event::Kind::kKey;
      event.key = key;
      event.function = kind == KEY_CODE_YES;
    }
    // A terminal sends Alt with a key as Escape and the key at once; curses hands them on
    // one after the other. Taken apart, the Escape would end the exercise.
    if (event.kind == Event::Kind::kKey && !event.function && event.key != kEscapeKey &&
        escapeJustRead) {
      m_pending.back().key = event.key;
      m_pending.back().alt = true;
      escapeJustRead = false;
      continue;
    }
    escapeJustRead = event.kind == Event::Kind::kKey && !event.function && event.key == kEscapeKey;
    m_pending.push_back(event);
  }
}

void EventSource::DropPendingKeys() {
  flushinp();
  std::erase_if(m_pending, [](const Event& event) { return event.kind != Event::Kind::kResize; });
}

void EventSource::Suspend() {
  // The time stopped is not the typist's.
  m_session.PauseClock();
  m_terminal.Suspend();
  m_session.ResumeClock();
}

Event EventSource::Next(int timeoutMs) {
  const Tick start = GetTickCount();
  for (;;) {
    if (TerminalSession::ReceivedSignal() != 0) {
      m_quitting = true;
    }
    if (m_quitting) {
      return Event{Event::Kind::kQuit};
    }
    ReadKeys();
    if (!m_pending.empty()) {
      Event event = m_pending.front();
      m_pending.pop_front();
      // In raw mode the terminal's own keys for quitting and suspending arrive as keys;
      // they do here what they do for any terminal program.
      if (event.IsChar(kSuspendKey)) {
        Suspend();
        return Event{Event::Kind::kResize};
      }
      if (event.IsChar(kInterruptKey) || event.IsChar(CtrlKey('Q'))) {
        if (m_quitKeysAsKeys) {
          event.key = CtrlKey('Q');
          return event;
        }
        m_quitting = true;
        return Event{Event::Kind::kQuit};
      }
      return event;
    }

    int wait = -1;
    if (timeoutMs >= 0) {
      const Tick spent = GetTickCount() - start;
      if (spent >= static_cast<Tick>(timeoutMs)) {
        return Event{Event::Kind::kTimeout};
      }
      wait = timeoutMs - static_cast<int>(spent);
    }
    const int companion = m_session.companionSocket();
    pollfd fds[4] = {{STDIN_FILENO, POLLIN, 0},
                     {TerminalSession::SignalFd(), POLLIN, 0},
                     {TerminalSession::SuspendFd(), POLLIN, 0},
                     {companion, POLLIN, 0}};
    const int ready = poll(fds, companion >= 0 ? 4 : 3, wait);
    // EINTR comes with SIGWINCH among others; curses reports the resize as a key.
    if (ready < 0 && errno != EINTR) {
      return Event{Event::Kind::kTimeout};
    }
    if (TerminalSession::TakeSuspendRequest()) {
      Suspend();
      return Event{Event::Kind::kResize};
    }
    if (ready > 0 && (fds[3].revents & POLLIN) != 0) {
      m_session.ReadCompanionMessages();
    }
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
        (fds[0].revents & POLLIN) == 0) {
      // The terminal has gone away; nothing more can be typed or shown.
      m_quitting = true;
    }
  }
}

}  // namespace pellimore

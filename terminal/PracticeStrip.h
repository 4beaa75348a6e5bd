#pragma once

#include "terminal/TerminalSession.h"

namespace pellimore {

class Session;

// The rows above a practice round or a timed test: for practice every letter of the
// language in its state (dim while locked, amber while in play, green once mastered, the
// focus in reverse), the focus with its confidence, the next letter and how the last round
// went; for a test its kind, the time left and, once it ended, its result.
class PracticeStrip {
 public:
  static constexpr int kRows = 3;

  // Whether the session's exercise has a strip.
  static bool Shown(const Session& session);
  // Draws it from row `top`; `ended` once the round or test is over, with what to press.
  void Draw(TerminalSession& terminal, Session& session, int top, bool ended);
  // Between two practice rounds, the keys that change the next: + and - the target speed,
  // < and > the accuracy gate, c, d and p capitals, digits and punctuation, Tab the letter
  // pinned. True when the key was one of them.
  static bool OnKeyBetweenRounds(Session& session, wint_t key);

 private:
  void DrawLetters(TerminalSession& terminal, Session& session, int y);
  void DrawPracticeLine(Session& session, int y, bool ended);
  void DrawTestLines(Session& session, int top, bool ended);
  void DrawSettingsLine(Session& session, int y, bool ended);
};

}  // namespace pellimore

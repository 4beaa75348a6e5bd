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
  static constexpr int kRows = 2;

  // Whether the session's exercise has a strip.
  static bool Shown(const Session& session);
  // Draws it from row `top`; `ended` once the round or test is over, with what to press.
  void Draw(TerminalSession& terminal, Session& session, int top, bool ended);

 private:
  void DrawLetters(TerminalSession& terminal, Session& session, int y);
  void DrawPracticeLine(Session& session, int y, bool ended);
  void DrawTestLines(Session& session, int top, bool ended);
};

}  // namespace pellimore

#pragma once

#include "terminal/EventSource.h"
#include "terminal/TerminalSession.h"
#include "terminal/ViewerLauncher.h"

namespace pellimore {

class Session;
class SessionHost;

// The terminal's end sheet for the session's finished exercise: the summary,
// "Make Report...", "Build Exercise course..." (each any number of times, through the
// session's end actions asked through `host`) and "Close", with a line on what became of
// the last report or course. Keys struck while the session still drops them
// (Session::EndKeysAccepted) press nothing; the keys' help shows once they are taken.
// P opens the Progress page of the history. Where the terminal has room, where the errors
// were is shown under it on the keyboard, by error rate or (T) time per press. Returns when
// the user closes it: true when it closed because the Progress page started a practice
// exercise, which the session holds.
bool RunEndScreen(TerminalSession& terminal, EventSource& events, Session& session,
                  SessionHost& host, ViewerLauncher& viewer);

}  // namespace pellimore

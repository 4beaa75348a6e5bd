#pragma once

#include "exercise/TypingExercise.h"
#include "terminal/EventSource.h"
#include "terminal/TerminalApp.h"
#include "terminal/ViewerLauncher.h"

namespace pellimore {

// The terminal's end sheet for a finished exercise: the summary, "Make Report...",
// "Build Exercise course..." (each any number of times) and "Close". Returns when the
// user closes it. The exercise is only read.
void RunEndScreen(EventSource& events, TerminalApp& app, const CTypingExercise& exercise,
                  ViewerLauncher& viewer);

}  // namespace pellimore

#pragma once

#include <string>

#include "terminal/EventSource.h"
#include "terminal/TerminalApp.h"

namespace pellimore {

// The terminal's start wizard: the exercises of the app's folder, the description and
// counts of the selected one, and the keyboard layouts with the first selected. Returns
// true when the user pressed Start, with the chosen file in `exercisePath` and the chosen
// layout made current; false on Cancel (the layout in use stays). The name of every
// exercise selected is stored in the app's exerciseName at once, even if the user then
// cancels.
bool RunChoiceScreen(EventSource& events, TerminalApp& app, std::string& exercisePath);

}  // namespace pellimore

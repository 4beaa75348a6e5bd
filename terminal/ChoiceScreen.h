#pragma once

#include "terminal/EventSource.h"

namespace pellimore {

class Session;

// The terminal's start wizard: it opens a choice in the session and shows it (the
// exercises, the description and counts of the selected one or why it cannot be read, the
// keyboard layouts) until the user starts or cancels it. True when Start has started the
// chosen exercise in the session; an exercise that cannot be loaded says why and the
// choice comes back. False on Cancel, or when the program is to end.
bool RunChoiceScreen(EventSource& events, Session& session);

}  // namespace pellimore

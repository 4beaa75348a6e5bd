#pragma once

#include <string>

#include "terminal/EventSource.h"

namespace pellimore {

// A message on a screen of its own with an OK button alone; returns when the user has
// dismissed it (Enter, Space, Escape or a click on OK). Caption and text are UTF-8.
void ShowMessageScreen(EventSource& events, const std::string& caption, const std::string& text);

// A question with the buttons Yes and No, the focus on the one `defaultAnswer` names, so
// that Enter gives it; true for Yes. Escape, and the end of the program, answer No.
bool AskQuestion(EventSource& events, const std::string& caption, const std::string& text,
                 bool defaultAnswer);

}  // namespace pellimore

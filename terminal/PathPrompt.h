#pragma once

#include <optional>
#include <string>

#include "terminal/EventSource.h"

namespace pellimore {

// The terminal's save dialog: a screen with a title, a note, and an editable path that
// starts as `offered`, edited with the shell's keys (Ctrl+A, Ctrl+E, Ctrl+K, Ctrl+U, Ctrl+W
// back to the last separator, Tab to complete, a second Tab to list the names). Enter takes
// the path (nothing when it is empty) with "~" expanded and a folder meaning the file name
// of `offered` inside it; Escape cancels. Paths are file system bytes and keep their
// spelling. All keys typed so far are taken before it draws again, so a paste is drawn once.
std::optional<std::string> PromptForPath(EventSource& events, const std::string& title,
                                         const std::string& note, const std::string& offered);

}  // namespace pellimore

#pragma once

#include <optional>
#include <string>

#include "terminal/EventSource.h"

namespace pellimore {

// The terminal's save dialog: a screen with a title, a note, and an editable path that
// starts as `offered`. Enter takes the path as it stands (nothing when it is empty),
// Escape cancels. Paths are file system bytes and keep their spelling.
std::optional<std::string> PromptForPath(EventSource& events, const std::string& title,
                                         const std::string& note, const std::string& offered);

}  // namespace pellimore

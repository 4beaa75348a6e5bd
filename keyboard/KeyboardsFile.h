#pragma once

#include <string>

#include "keyboard/KeyboardGeometry.h"
#include "platform/Status.h"

namespace pellimore {

// Reads keyboards.txt at start-up: the user's own (in the same folder as their own
// config.txt and fingers.txt) when there is one, else the bundled one of `bundledFolder`.
// The file is not needed to type: when it cannot be read the table stays empty and the
// guide names the finger only; the status says which file and why.
Status ReadKeyboardsFile(const std::string& bundledFolder, CKeyboardGeometry& geometry);

}  // namespace pellimore

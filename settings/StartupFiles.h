#pragma once

#include <string>

#include "platform/Status.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace pellimore {

// What the program reads at start-up from the folder of its executable.
struct StartupFiles {
  CSettings settings;
  CKeyboardLayouts layouts;
  std::string exercisesFolder;  // `folder` joined with "exercises", no trailing separator
};

// Reads config.txt and then fingers.txt from `folder`. Stops at the first file that cannot
// be opened and says which and why; the caller then shows kImportantFileMissing and ends
// with kImportantFileMissingStatus.
Status ReadStartupFiles(const std::string& folder, StartupFiles& files);

}  // namespace pellimore

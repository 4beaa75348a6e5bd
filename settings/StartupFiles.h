#pragma once

#include <string>

#include "platform/Status.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"
#include "settings/UserFiles.h"

namespace pellimore {

// What the program reads at start-up: the bundled files beside its executable, or the
// user's own where they have them (FindStartupFiles).
struct StartupFiles {
  CSettings settings;
  CKeyboardLayouts layouts;
  std::string exercisesFolder;  // the bundled exercises folder, no trailing separator
  // The user's own exercises, listed after the bundled ones (ListExerciseFolders); empty
  // when the user has no data folder.
  std::string userExercisesFolder;
};

// Reads config.txt and then fingers.txt from where `paths` names them. Stops at the first
// file that cannot be opened and says which and why; the caller then shows
// kImportantFileMissing and ends with kImportantFileMissingStatus.
Status ReadStartupFiles(const StartupFilePaths& paths, StartupFiles& files);

// The same for the bundled files of `folder` and the user's own folders of the environment.
Status ReadStartupFiles(const std::string& folder, StartupFiles& files);

}  // namespace pellimore

#pragma once

// Core code: where the program finds its start-up files. The bundled ones lie beside the
// program, where an installed program cannot write; a user keeps files of their own under
// the XDG base folders, and those win.

#include <string>

namespace pellimore {

// The user's own folders of the program: $XDG_CONFIG_HOME/pellimore for config.txt and
// fingers.txt, $XDG_DATA_HOME/pellimore for exercises/. Empty when not known.
struct UserFileFolders {
  std::string config;
  std::string data;
};

// From the values of XDG_CONFIG_HOME and XDG_DATA_HOME (null when unset) and the home
// folder. A value that is empty or relative is ignored, as the XDG base folder rules ask,
// and the default under the home folder (.config, .local/share) is used instead.
UserFileFolders UserFileFoldersFor(const char* configHome, const char* dataHome,
                                   const std::string& home);
// The same from the environment and HomeFolder().
UserFileFolders UserFileFoldersFromEnvironment();

// The files to read at start-up.
struct StartupFilePaths {
  std::string settingsFile;      // the user's config.txt when there is one, else the bundled
  std::string layoutsFile;       // the same for fingers.txt
  std::string bundledExercises;  // `bundledFolder` joined with "exercises"
  std::string userExercises;     // the user's exercises folder; empty without a data folder
};

// The user's config.txt and fingers.txt are taken when they exist, whatever they are, so
// that one the user cannot read is reported by its own name rather than passed over.
StartupFilePaths FindStartupFiles(const std::string& bundledFolder, const UserFileFolders& user);

// The name of the program's folder inside the XDG base folders.
inline constexpr const char* kUserFolderName = "pellimore";

// The folder of exercises beside the executable, and of the user's own in their data folder.
inline constexpr const char* kExercisesFolderName = "exercises";

}  // namespace pellimore

/*
 * Fills in the exercise folders before loading the settings and then the layouts, so the folders
 * are set even when a load fails and ends the reading early.
 */
#include "settings/StartupFiles.h"

namespace pellimore {

Status ReadStartupFiles(const StartupFilePaths& paths, StartupFiles& files) {
  files.exercisesFolder = paths.bundledExercises;
  files.userExercisesFolder = paths.userExercises;
  if (Status status = files.settings.Load(paths.settingsFile); !status) {
    return status;
  }
  return files.layouts.Load(paths.layoutsFile);
}

Status ReadStartupFiles(const std::string& folder, StartupFiles& files) {
  return ReadStartupFiles(FindStartupFiles(folder, UserFileFoldersFromEnvironment()), files);
}

}  // namespace pellimore

#include "settings/StartupFiles.h"

#include "choice/ExerciseLibrary.h"
#include "platform/Paths.h"

namespace pellimore {

Status ReadStartupFiles(const std::string& folder, StartupFiles& files) {
  files.exercisesFolder = PathAppend(folder, kExercisesFolderName);
  if (Status status = files.settings.Load(PathAppend(folder, kSettingsFileName)); !status) {
    return status;
  }
  return files.layouts.Load(PathAppend(folder, kLayoutsFileName));
}

}  // namespace pellimore

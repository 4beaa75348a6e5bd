/*
 * Turns the environment and the home folder into the user's config and data folders, then weighs
 * those against the bundled folder to name the start-up files. An unknown folder travels through
 * both steps as an empty string, and no file is opened here.
 */
#include "settings/UserFiles.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace pellimore {
namespace {

constexpr const char* kDefaultConfigHome = ".config";
constexpr const char* kDefaultDataHome = ".local/share";

// The base folder named by an XDG variable, else its default under the home folder.
std::string BaseFolder(const char* value, const std::string& home, const char* fallback) {
  // An empty value fails here too, as its first character is the terminating null.
  if (value != nullptr && value[0] == '/') {
    return value;
  }
  return home.empty() ? std::string() : PathAppend(home, fallback);
}

std::string ProgramFolderIn(const std::string& base) {
  return base.empty() ? std::string() : PathAppend(base, kUserFolderName);
}

// A file without read permission still counts, as does a folder of that name; a dangling symbolic
// link does not, because stat follows links.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Each file is chosen on its own: a user with only fingers.txt gets that one and the bundled
// config.txt. The bundled path is returned unchecked.
std::string UserFileOrBundled(const std::string& userFolder, const std::string& bundledFolder,
                              const char* name) {
  if (!userFolder.empty()) {
    std::string own = PathAppend(userFolder, name);
    if (Exists(own)) {
      return own;
    }
  }
  return PathAppend(bundledFolder, name);
}

}  // namespace

UserFileFolders UserFileFoldersFor(const char* configHome, const char* dataHome,
                                   const std::string& home) {
  return {ProgramFolderIn(BaseFolder(configHome, home, kDefaultConfigHome)),
          ProgramFolderIn(BaseFolder(dataHome, home, kDefaultDataHome))};
}

UserFileFolders UserFileFoldersFromEnvironment() {
  return UserFileFoldersFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"),
                            HomeFolder());
}

StartupFilePaths FindStartupFiles(const std::string& bundledFolder, const UserFileFolders& user) {
  StartupFilePaths paths;
  paths.settingsFile = UserFileOrBundled(user.config, bundledFolder, kSettingsFileName);
  paths.layoutsFile = UserFileOrBundled(user.config, bundledFolder, kLayoutsFileName);
  paths.bundledExercises = PathAppend(bundledFolder, kExercisesFolderName);
  // The folder is named without checking that it exists.
  if (!user.data.empty()) {
    paths.userExercises = PathAppend(user.data, kExercisesFolderName);
  }
  return paths;
}

}  // namespace pellimore

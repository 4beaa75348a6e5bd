/*
 * Loads the start-up settings file into a temporary CSettings just for its language, then starts
 * translation with that language and the catalogue folder. The other settings are discarded when
 * ConfiguredLanguage returns.
 */
#include "settings/Language.h"

#include "platform/Paths.h"
#include "platform/Translate.h"
#include "settings/Settings.h"
#include "settings/UserFiles.h"

namespace pellimore {

std::string ConfiguredLanguage(const std::string& bundledFolder) {
  const StartupFilePaths paths = FindStartupFiles(bundledFolder, UserFileFoldersFromEnvironment());
  CSettings settings;
  if (!settings.Load(paths.settingsFile)) {
    return std::string();
  }
  return settings.language;
}

void StartProgramTranslation(const std::string& bundledFolder) {
  StartTranslation(PathAppend(bundledFolder, kLocaleFolderName), ConfiguredLanguage(bundledFolder));
}

}  // namespace pellimore

#include "keyboard/KeyboardsFile.h"

#include <sys/stat.h>

#include "platform/Paths.h"
#include "settings/UserFiles.h"

namespace pellimore {

Status ReadKeyboardsFile(const std::string& bundledFolder, CKeyboardGeometry& geometry) {
  const UserFileFolders user = UserFileFoldersFromEnvironment();
  if (!user.config.empty()) {
    const std::string own = PathAppend(user.config, kKeyboardsFileName);
    struct stat info {};
    // The user's own file is taken whenever it is there, so that one that cannot be read is
    // reported by its own name rather than passed over, as with the other start-up files.
    if (::stat(own.c_str(), &info) == 0) {
      return geometry.Load(own);
    }
  }
  return geometry.Load(PathAppend(bundledFolder, kKeyboardsFileName));
}

}  // namespace pellimore

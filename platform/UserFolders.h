#pragma once

#include <string>

namespace pellimore {

// The user's home folder: $HOME, else the home folder of the account, else "".
std::string HomeFolder();

// The user's documents folder: XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs
// (default ~/.config), else $HOME/Documents when it exists, else $HOME.
std::string DocumentsFolder();

// The user's desktop folder: XDG_DESKTOP_DIR, else $HOME/Desktop when it exists, else $HOME.
std::string DesktopFolder();

// The user's full name (the first comma-separated field of the GECOS entry), else the
// login name, else an empty string.
std::string UserFullName();

}  // namespace pellimore

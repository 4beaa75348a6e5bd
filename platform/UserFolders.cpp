/*
 * Finds the current user's home, documents and desktop folders and full name on a POSIX system.
 * For the home folder the environment comes first, and the password database answers when HOME is
 * unset or empty. The documents and desktop folders go through UserFolder, which tries the folder
 * set in user-dirs.dirs, then a fixed name under the home folder, and ends with the home folder
 * itself. Nothing is cached, so a call reads its sources afresh.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Paths.h"

namespace pellimore {
namespace {

// The password entry of the user running the program, copied out of the reentrant call.
struct PasswordEntry {
  std::string name;
  std::string gecos;
  std::string home;
};

std::optional<PasswordEntry> CurrentUserEntry() {
  // sysconf gives -1 where the system names no limit; the buffer then starts at 1024 bytes.
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  for (;;) {
    const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the buffer was too small. It doubles, 1024 to 2048 and so on, until it holds at
    // least 1 MiB; ERANGE after that counts as a failure like any other error.
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr) {
      return std::nullopt;
    }
    break;
  }
  // The fields of `entry` point into `buffer`, which dies with this call, so they are copied; a
  // null field becomes an empty string.
  auto text = [](const char* s) { return s ? std::string(s) : std::string(); };
  return PasswordEntry{text(entry.pw_name), text(entry.pw_gecos), text(entry.pw_dir)};
}

// Reads the value of `key` from user-dirs.dirs, whose lines look like
// XDG_DOCUMENTS_DIR="$HOME/Documents". The value is either absolute or starts with $HOME;
// inside the quotes a backslash escapes the next character.
std::optional<std::string> UserDirsValue(const std::string& key, const std::string& home) {
  std::string configHome;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg == '/') {
    configHome = xdg;
  } else if (!home.empty()) {
    configHome = PathAppend(home, ".config");
  } else {
    return std::nullopt;
  }
  std::ifstream file(PathAppend(configHome, "user-dirs.dirs"));
  std::string line;
  std::optional<std::string> value;
  while (std::getline(file, line)) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
      rest.remove_prefix(1);
    }
    // An equals sign and a quote must follow the key at once, so a longer name that merely begins
    // with the key does not match.
    if (!rest.starts_with(key) || rest.substr(key.size()).substr(0, 2) != "=\"") {
      continue;
    }
    rest.remove_prefix(key.size() + 2);
    std::string raw;
    bool closed = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) {
        raw += rest[++i];
      } else if (rest[i] == '"') {
        closed = true;
        break;
      } else {
        raw += rest[i];
      }
    }
    if (!closed) {
      continue;
    }
    std::string_view path(raw);
    std::string expanded;
    // Only the variable is cut off, and the slash after it joins the parts: with the home /home/u,
    // $HOME/Documents gives /home/u/Documents.
    if (path.starts_with("$HOME")) {
      expanded = home + std::string(path.substr(5));
    } else if (path.starts_with("${HOME}")) {
      expanded = home + std::string(path.substr(7));
    } else if (path.starts_with("/")) {
      expanded = std::string(path);
    } else {
      expanded = PathAppend(home, path);
    }
    // Trailing slashes go, but a lone "/" stays, as the root would otherwise become an empty path.
    while (expanded.size() > 1 && expanded.back() == '/') {
      expanded.pop_back();
    }
    // Later lines override earlier ones, as the file is read by the shell.
    value = expanded;
  }
  return value;
}

std::string UserFolder(const std::string& key, const char* fallbackName) {
  std::string home = HomeFolder();
  if (auto configured = UserDirsValue(key, home); configured && PathIsDirectory(*configured)) {
    return *configured;
  }
  if (!home.empty()) {
    std::string fallback = PathAppend(home, fallbackName);
    if (PathIsDirectory(fallback)) {
      return fallback;
    }
  }
  return home;
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return home;
  }
  const auto entry = CurrentUserEntry();
  return entry ? entry->home : std::string();
}

std::string DocumentsFolder() {
  return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::string DesktopFolder() {
  return UserFolder("XDG_DESKTOP_DIR", "Desktop");
}

std::string UserFullName() {
  const auto entry = CurrentUserEntry();
  if (!entry) {
    const char* login = std::getenv("USER");
    return login ? std::string(login) : std::string();
  }
  // Without a comma, find gives npos and substr takes the whole field.
  const std::string fullName = entry->gecos.substr(0, entry->gecos.find(','));
  return fullName.empty() ? entry->name : fullName;
}

}  // namespace pellimore

/*
 * Joins and takes apart paths as plain text, and asks the system for what text cannot tell. The
 * text functions look only at '/' and '.', so a path need not exist, and ".." and links stay as
 * they are. AbsolutePath and ExecutableFolder feed them what getcwd and readlink return.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace pellimore {

std::string PathAppend(std::string_view base, std::string_view more) {
  if (base.empty()) {
    return std::string(more);
  }
  std::string joined(base);
  if (more.empty()) {
    return joined;
  }
  // "a/" and "/b" give "a/b", as do "a" and "b": a leading '/' in the second part does not make
  // the result absolute.
  const bool baseEnds = joined.back() == '/';
  const bool moreStarts = more.front() == '/';
  if (baseEnds && moreStarts) {
    more.remove_prefix(1);
  } else if (!baseEnds && !moreStarts) {
    joined += '/';
  }
  joined += more;
  return joined;
}

std::string PathRemoveFileSpec(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    return std::string();
  }
  // This '/' is the root itself; cutting it off would leave an empty path.
  if (slash == 0) {
    return "/";
  }
  return std::string(path.substr(0, slash));
}

std::string_view PathFindFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string PathRemoveExtension(std::string_view path) {
  // The dot is sought in the whole path, so it is compared with the start of the name: in "a.b/c"
  // the dot at 1 lies before 4 and belongs to the folder.
  const std::size_t nameStart = path.size() - PathFindFileName(path).size();
  const std::size_t dot = path.rfind('.');
  // A dot that opens the name marks a hidden file, not an extension.
  if (dot == std::string_view::npos || dot <= nameStart) {
    return std::string(path);
  }
  return std::string(path.substr(0, dot));
}

std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension) {
  if (defaultExtension.empty()) {
    return path;
  }
  const std::string_view name = PathFindFileName(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
    return path;
  }
  return path + "." + defaultExtension;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') {
    return path;
  }
  std::vector<char> folder(256);
  // A folder too long for the buffer gives ERANGE and another try at twice the size; after any
  // other error the path stays relative.
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) {
      return path;
    }
    folder.resize(folder.size() * 2);
  }
  return PathAppend(folder.data(), path);
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool PathIsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) {
      return std::string();
    }
    // readlink truncates silently; a result that fills the buffer may be cut short.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableFolder() {
  // When readlink fails, the empty path gives an empty folder.
  return PathRemoveFileSpec(ExecutablePath());
}

}  // namespace pellimore

/*
 * Completes a typed path against the entries of its folder and works out where a save goes.
 * CompletePath splits the text after its last '/', lists the folder's names that start with the
 * rest, and extends the text by what those names share. A leading "~" is expanded only to reach
 * the file system, so the completed text keeps the user's spelling, while SavePathFromTyped
 * returns the expanded path.
 */
#include "platform/PathCompletion.h"

#include <dirent.h>

#include <algorithm>

#include "platform/Paths.h"

namespace pellimore {
namespace {

constexpr char kHome = '~';
constexpr char kSeparator = '/';

// The names of `folder` that start with `prefix`, folders marked with a trailing '/'.
std::vector<std::string> MatchingNames(const std::string& folder, std::string_view prefix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return names;
  }
  const bool hidden = prefix.starts_with('.');
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !name.starts_with(prefix) ||
        (name.starts_with('.') && !hidden)) {
      continue;
    }
    std::string choice(name);
    // The mark goes on before sorting and comparing, so a folder's '/' counts as part of its name
    // in both.
    if (PathIsDirectory(PathAppend(folder, name))) {
      choice += kSeparator;
    }
    names.push_back(std::move(choice));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Needs at least one name. Each name can only shorten the length: "notebook" and "notes.txt" start
// from 8 and end at 4, "note".
std::size_t SharedLength(const std::vector<std::string>& names) {
  std::size_t length = names.front().size();
  for (const std::string& name : names) {
    const auto differ = std::mismatch(names.front().begin(),
                                      names.front().begin() + static_cast<std::ptrdiff_t>(length),
                                      name.begin(), name.end());
    length = static_cast<std::size_t>(differ.first - names.front().begin());
  }
  return length;
}

}  // namespace

std::string ExpandHome(std::string_view path, const std::string& home) {
  if (home.empty() || path.empty() || path.front() != kHome) {
    return std::string(path);
  }
  if (path.size() == 1) {
    return home;
  }
  if (path[1] != kSeparator) {
    return std::string(path);
  }
  // The rest keeps its own spelling, a trailing '/' included: "~/" is the home folder as a
  // folder.
  std::string_view base = home;
  // The rest brings its own '/', so the home folder's trailing ones go. A home of "/" becomes
  // empty here, and "~/x" gives "/x".
  while (!base.empty() && base.back() == kSeparator) {
    base.remove_suffix(1);
  }
  return std::string(base) + std::string(path.substr(1));
}

PathCompletion CompletePath(const std::string& typed, const std::string& home) {
  // "~" alone is the home folder, which completes with its separator.
  if (typed.size() == 1 && typed.front() == kHome && !home.empty()) {
    return {.completed = typed + kSeparator, .choices = {}};
  }
  const std::size_t slash = typed.rfind(kSeparator);
  // "~/do" is cut at 2: folder part "~/", prefix "do". Without a '/' the cut is 0 and the whole
  // text is the prefix.
  const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
  const std::string folderPart = typed.substr(0, cut);
  const std::string folder = folderPart.empty() ? std::string(".") : ExpandHome(folderPart, home);

  PathCompletion completion{.completed = typed,
                            .choices = MatchingNames(folder, std::string_view(typed).substr(cut))};
  // SharedLength reads the first name, so an empty list must not reach it; the typed text then
  // stays as it was.
  if (!completion.choices.empty()) {
    completion.completed =
        folderPart + completion.choices.front().substr(0, SharedLength(completion.choices));
  }
  return completion;
}

std::string SavePathFromTyped(const std::string& typed, const std::string& offered,
                              const std::string& home) {
  std::string path = ExpandHome(typed, home);
  // With "/tmp/a.txt" offered, "docs/" gives "docs/a.txt", whether or not that folder exists. An
  // empty path is returned empty.
  if (!path.empty() && (path.back() == kSeparator || PathIsDirectory(path))) {
    return PathAppend(path, PathFindFileName(offered));
  }
  return path;
}

}  // namespace pellimore

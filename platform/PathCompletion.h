#pragma once

// Core code: what a typed path means and how it completes, for the terminal's file-name
// prompt. Paths are the file system's bytes; nothing here goes through a shell.

#include <string>
#include <string_view>
#include <vector>

namespace pellimore {

// "~" alone and a leading "~/" stand for `home`; any other path (among them "~name" and a
// "~" later in the path) is returned as it is. Without a home folder nothing is expanded.
std::string ExpandHome(std::string_view path, const std::string& home);

// What Tab makes of a typed path: the last component completed as far as the names of its
// folder that start with it agree, and those names.
struct PathCompletion {
  // The typed path with the shared part added; a single folder gains its '/'. The part
  // before the last component keeps its spelling ("~/" stays "~/").
  std::string completed;
  // Every matching name, sorted by bytes, a folder's with a trailing '/'; empty when
  // nothing matches or the folder cannot be read.
  std::vector<std::string> choices;
};

// Completes the last component of `typed` among the entries of its folder ("." when the
// path has no '/'). Names starting with '.' are offered only when the component does.
PathCompletion CompletePath(const std::string& typed, const std::string& home);

// The file a save prompt writes to when the user typed `typed`: "~" expanded, and a folder
// (an existing one, or any path ending in '/') means the file name of `offered` inside it.
std::string SavePathFromTyped(const std::string& typed, const std::string& offered,
                              const std::string& home);

}  // namespace pellimore

#pragma once

#include <string>
#include <string_view>

namespace pellimore {

// Path helpers on plain strings with '/' as the separator and no length limit.
// Paths are the file system's bytes and pass through unchanged.

// Joins two parts with exactly one '/' between them. An empty base gives `more`;
// a `more` that starts with '/' is appended without doubling the separator.
std::string PathAppend(std::string_view base, std::string_view more);

// Removes the last component and the separator before it ("/a/b/c.txt" -> "/a/b",
// "/a" -> "/", "name" -> "").
std::string PathRemoveFileSpec(std::string_view path);

// The last component of a path ("/a/b/c.txt" -> "c.txt").
std::string_view PathFindFileName(std::string_view path);

// Removes the extension of the last component: the text from its last full stop on
// ("/a/my.story.txt" -> "/a/my.story"; a leading dot of a hidden file is kept).
std::string PathRemoveExtension(std::string_view path);

// The path a save dialog completes from what the user gave: with `defaultExtension`
// appended when the file name has no extension of its own; unchanged when it is empty.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension);

// `path` made absolute against the working folder; an absolute path is returned as it is.
std::string AbsolutePath(const std::string& path);

// True when something exists at the path (following links).
bool PathExists(const std::string& path);

// True when the path names an existing directory (following links).
bool PathIsDirectory(const std::string& path);

// The folder that holds the running executable: /proc/self/exe with its last
// component removed.
std::string ExecutableFolder();

// The full path of the running executable.
std::string ExecutablePath();

}  // namespace pellimore

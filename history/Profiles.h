#pragma once

// Core code: several learners on one computer, each with a profile of their own: a history
// (and so a practice and a Progress page) of their own. The default profile is the
// account's user name, whose history is the one file Pellimore has always kept; every other
// profile keeps its history in a folder of its own beside it.

#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

// The longest profile name, in bytes of UTF-8.
inline constexpr std::size_t kLongestProfileName = 64;
// The folder of the other profiles, beside the default history.
inline constexpr const char* kProfilesFolder = "profiles";

// Whether `name` can name a profile: 1 to kLongestProfileName bytes of valid UTF-8 with no
// control character, not only spaces; the reason when it cannot.
Status CheckProfileName(const std::string& name);

// The name as a folder name: bytes that a file name cannot hold or that would hide it ("/",
// "%", a leading ".") as %XX, every other byte as it is.
std::string ProfileFolderName(const std::string& name);
// The name a folder name stands for; empty when it is not one ProfileFolderName makes.
std::string ProfileNameOfFolder(const std::string& folder);

// The history file of `profile` in `dataFolder` ($XDG_DATA_HOME/pellimore): history.sqlite
// for the default profile, profiles/NAME/history.sqlite for the others.
std::string ProfileHistoryPath(const std::string& dataFolder, const std::string& profile,
                               const std::string& defaultProfile);

// The profiles there are: the default first, then the others in byte order.
std::vector<std::string> ListProfiles(const std::string& dataFolder,
                                      const std::string& defaultProfile);

// Makes the folder of a new profile (mode 0700), so that it is listed before its first
// exercise is stored; a profile that exists already is left as it is.
Status CreateProfile(const std::string& dataFolder, const std::string& profile,
                     const std::string& defaultProfile);

}  // namespace pellimore

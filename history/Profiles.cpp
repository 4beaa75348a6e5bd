/*
 * Turns profile names into folder names and back, and finds, lists and makes the folders in which
 * profiles other than the default keep their histories. The mapping is one-to-one: a folder counts
 * as a profile only if encoding its decoded name gives the same folder again. The default profile
 * goes round the mapping, since its history lies directly in the data folder. No list is kept in
 * memory; the directory itself is the record of the profiles, read anew by each listing.
 */
#include "history/Profiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

constexpr const char* kHistoryFile = "history.sqlite";
constexpr mode_t kFolderMode = 0700;
constexpr char kEscape = '%';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// Takes upper-case digits only, the ones ProfileFolderName writes: 'A' gives 10, while 'a' gives
// -1 like any other byte.
int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Makes the folder and those above it that are missing.
Status MakeFolder(const std::string& folder) {
  if (folder.empty() || PathIsDirectory(folder)) {
    return Status::Ok();
  }
  // mkdir makes only the last part of a path, so the parent comes first. A parent equal to the
  // folder means that nothing is left to cut off; without this test the recursion would not end
  // there.
  if (const std::string parent = PathRemoveFileSpec(folder); parent != folder) {
    if (Status status = MakeFolder(parent); !status) {
      return status;
    }
  }
  // EEXIST is let through because another process may have made the folder since the check above.
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return Status::Failure(
        FillIn(Translate("cannot make the folder %s: %s"), {folder, std::strerror(errno)}));
  }
  return Status::Ok();
}

}  // namespace

Status CheckProfileName(const std::string& name) {
  if (name.empty() || std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; })) {
    return Status::Failure(Translate("a profile needs a name"));
  }
  if (name.size() > kLongestProfileName) {
    return Status::Failure(FillIn(Translate("a profile's name has at most %s bytes"),
                                  {std::to_string(kLongestProfileName)}));
  }
  if (!IsValidUtf8(name)) {
    return Status::Failure(Translate("a profile's name must be UTF-8 text"));
  }
  if (std::any_of(name.begin(), name.end(), [](char c) {
        // The bytes of a multi-byte UTF-8 character are 0x80 and up; left as a signed char they
        // would be negative and count as control characters.
        const auto code = static_cast<unsigned char>(c);
        return code < kFirstPrintable || code == kDelete;
      })) {
    return Status::Failure(Translate("a profile's name holds no control characters"));
  }
  return Status::Ok();
}

std::string ProfileFolderName(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string folder;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto code = static_cast<unsigned char>(name[i]);
    // The escape sign is itself escaped, so that decoding is unambiguous. For example, ".a/b"
    // becomes "%2Ea%2Fb", and a name with "%2F" typed in it becomes "%252F".
    if (code == '/' || code == kEscape || (i == 0 && code == '.') || code < kFirstPrintable) {
      folder += kEscape;
      folder += kHex[code >> 4];
      folder += kHex[code & 0xF];
    } else {
      folder += name[i];
    }
  }
  return folder;
}

std::string ProfileNameOfFolder(const std::string& folder) {
  std::string name;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (folder[i] != kEscape) {
      name += folder[i];
      continue;
    }
    // Both digits must lie inside the name: in "a%4" the sign is at 1 and the size is 3, so 1 + 2
    // is past the end and the folder is refused.
    if (i + 2 >= folder.size() || HexValue(folder[i + 1]) < 0 || HexValue(folder[i + 2]) < 0) {
      return {};
    }
    name += static_cast<char>(HexValue(folder[i + 1]) * 16 + HexValue(folder[i + 2]));
    i += 2;
  }
  // Only the names that ProfileFolderName gives back this folder for are profiles.
  return CheckProfileName(name) && ProfileFolderName(name) == folder ? name : std::string();
}

std::string ProfileHistoryPath(const std::string& dataFolder, const std::string& profile,
                               const std::string& defaultProfile) {
  if (profile == defaultProfile) {
    return PathAppend(dataFolder, kHistoryFile);
  }
  return PathAppend(PathAppend(PathAppend(dataFolder, kProfilesFolder), ProfileFolderName(profile)),
                    kHistoryFile);
}

std::vector<std::string> ListProfiles(const std::string& dataFolder,
                                      const std::string& defaultProfile) {
  std::vector<std::string> others;
  const std::string folder = PathAppend(dataFolder, kProfilesFolder);
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = ProfileNameOfFolder(entry->d_name);
      // "." and ".." drop out here, as their names would be encoded with "%2E". A folder named
      // like the default profile is skipped too, since that profile is added below and would be
      // listed twice.
      if (!name.empty() && name != defaultProfile &&
          PathIsDirectory(PathAppend(folder, entry->d_name))) {
        others.push_back(name);
      }
    }
    ::closedir(dir);
  }
  // The default goes in after the sort, so that it stays first whatever its name.
  std::sort(others.begin(), others.end());
  others.insert(others.begin(), defaultProfile);
  return others;
}

Status CreateProfile(const std::string& dataFolder, const std::string& profile,
                     const std::string& defaultProfile) {
  if (Status status = CheckProfileName(profile); !status) {
    return status;
  }
  if (profile == defaultProfile) {
    return Status::Ok();
  }
  return MakeFolder(
      PathAppend(PathAppend(dataFolder, kProfilesFolder), ProfileFolderName(profile)));
}

}  // namespace pellimore

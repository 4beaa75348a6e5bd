// Profiles: their names, the folders that hold them and the history file of each; the
// default profile keeps the history Pellimore has always kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/Profiles.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

// Checks how a profile's name becomes a folder name and back, and where each profile keeps its
// history. A table of names drives the first test through check, encoding and decoding; the second
// creates profiles in a scratch folder and lists them.
struct NameCase {
  const char* name;
  bool valid;
  const char* folder;  // when valid
};

TEST(ProfilesTest, ANameIsTextAndItsFolderHidesNothingAndLeadsNowhereElse) {
  const NameCase kNames[] = {
      {"Ben", true, "Ben"},
      {"Zo\xC3\xAB Tester", true, "Zo\xC3\xAB Tester"},
      {"../etc", true, "%2E.%2Fetc"},
      {".hidden", true, "%2Ehidden"},
      {"a/b", true, "a%2Fb"},
      {"50%", true, "50%25"},
      {"..", true, "%2E."},
      {"", false, ""},
      {"   ", false, ""},
      {"tab\there", false, ""},
      {"\xE9t\xE9", false, ""},  // Windows-1252, not UTF-8
      {"a very long name that goes on and on and on and on and on and on and on", false, ""},
  };
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckProfileName(c.name).ok(), c.valid);
    // A refused name has no folder to compare, so its row ends with the check.
    if (!c.valid) {
      continue;
    }
    EXPECT_EQ(ProfileFolderName(c.name), c.folder);
    EXPECT_EQ(ProfileNameOfFolder(c.folder), c.name);
  }
  // Folders that no name gives are no profiles.
  for (const char* folder : {".", "..", ".hidden", "a%2", "a%zz", "%41", ""}) {
    // Decoding accepts only the exact spelling that encoding gives: "%41" would decode to "A", but
    // "A" is written as itself.
    EXPECT_EQ(ProfileNameOfFolder(folder), "") << folder;
  }
}

TEST(ProfilesTest, TheDefaultKeepsTheHistoryOfOldAndTheOthersAreListedAfterIt) {
  ScratchFolder folder;
  const std::string data = folder.File("data/pellimore");
  EXPECT_EQ(ProfileHistoryPath(data, "Ada Lovelace", "Ada Lovelace"), data + "/history.sqlite");
  EXPECT_EQ(ProfileHistoryPath(data, "Ben", "Ada Lovelace"), data + "/profiles/Ben/history.sqlite");
  EXPECT_EQ(ListProfiles(data, "Ada Lovelace"), std::vector<std::string>{"Ada Lovelace"});
  // The default name is among those created too, yet the list below holds it once.
  for (const char* name : {"Zoë", "Ben", "../up", "Ada Lovelace"}) {
    ASSERT_TRUE(CreateProfile(data, name, "Ada Lovelace").ok()) << name;
  }
  EXPECT_FALSE(CreateProfile(data, "", "Ada Lovelace").ok());
  folder.Write("data/pellimore/profiles/stray.txt", "not a profile");
  folder.MakeFolder("data/pellimore/profiles/.cache");
  // The names come sorted after the default, not in the order of creation: "." (0x2E) stands
  // before "B" (0x42). The stray file and the hidden folder are left out.
  EXPECT_EQ(ListProfiles(data, "Ada Lovelace"),
            (std::vector<std::string>{"Ada Lovelace", "../up", "Ben", "Zoë"}));
}

}  // namespace
}  // namespace pellimore

/*
 * Checks which folders the program takes for a user's settings and data, and which copy of each
 * start-up file wins when both a user's and a bundled one could serve. The first three tests pass
 * everything in as arguments: environment values become two folders, and those folders become four
 * paths. The last two go through the real environment, so they point both XDG variables into a
 * scratch folder before the first call. Within these two the steps build on one another: a later
 * expectation depends on files written earlier in the same test.
 */
#include "settings/UserFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "settings/Language.h"
#include "settings/StartupFiles.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScopedEnv;
using test_support::ScratchFolder;

// An XDG value counts only when it is an absolute path; otherwise the fixed place under the home
// folder is used. Each of the two folders is worked out by itself, so one can be known while the
// other is empty.
TEST(UserFileFolders, FollowTheXdgVariablesElseTheHomeFolder) {
  struct Case {
    const char* name;
    const char* configHome;
    const char* dataHome;
    // An unknown home is the empty string, whereas an unset variable is a null pointer.
    std::string home;
    UserFileFolders expected;
  };
  // The trailing slashes in "/home/ann/" and "/cfg/" must not be doubled in the result: "/cfg/"
  // gives "/cfg/pellimore".
  const Case kCases[] = {
      {.name = "BothSet",
       .configHome = "/cfg",
       .dataHome = "/data",
       .home = "/home/ann",
       .expected = {.config = "/cfg/pellimore", .data = "/data/pellimore"}},
      {.name = "BothUnset",
       .configHome = nullptr,
       .dataHome = nullptr,
       .home = "/home/ann",
       .expected = {.config = "/home/ann/.config/pellimore",
                    .data = "/home/ann/.local/share/pellimore"}},
      {.name = "EmptyAndRelativeAreIgnored",
       .configHome = "",
       .dataHome = "data",
       .home = "/home/ann/",
       .expected = {.config = "/home/ann/.config/pellimore",
                    .data = "/home/ann/.local/share/pellimore"}},
      {.name = "SetWithoutAHome",
       .configHome = "/cfg/",
       .dataHome = nullptr,
       .home = "",
       .expected = {.config = "/cfg/pellimore", .data = ""}},
      {.name = "NothingKnown",
       .configHome = nullptr,
       .dataHome = nullptr,
       .home = "",
       .expected = {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const UserFileFolders folders = UserFileFoldersFor(c.configHome, c.dataHome, c.home);
    EXPECT_EQ(folders.config, c.expected.config);
    EXPECT_EQ(folders.data, c.expected.data);
  }
}

// A bundled folder beside the program and a user's configuration folder holding what the
// row asks for; each of config.txt and fingers.txt is the user's when the user has one.
TEST(FindStartupFiles, TheUsersOwnFileWinsWhereItExists) {
  // The last kind is an entry whose target is missing, which tells a test for the entry from a
  // test for what it leads to.
  enum class Own { kNone, kFile, kFolder, kDanglingLink };
  struct Case {
    const char* name;
    Own config;
    Own fingers;
    bool userSettings;
    bool userLayouts;
  };
  const Case kCases[] = {
      {"NoneOfTheirOwn", Own::kNone, Own::kNone, false, false},
      {"OwnConfig", Own::kFile, Own::kNone, true, false},
      {"OwnFingers", Own::kNone, Own::kFile, false, true},
      {"BothOwn", Own::kFile, Own::kFile, true, true},
      // Taken, so that reading it fails with its own name rather than passing it over.
      {"ConfigIsAFolder", Own::kFolder, Own::kNone, true, false},
      {"DanglingLinkIsNotThere", Own::kDanglingLink, Own::kNone, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Nothing is ever put in the bundled folder, so its paths are expected as a fallback even
    // where no file stands there. Both folders are new for each row, so no entry is left over from
    // the row before.
    ScratchFolder bundled;
    ScratchFolder user;
    const std::string config = user.MakeFolder("config/pellimore");
    const auto make = [&](Own own, const std::string& name) {
      const std::string path = config + "/" + name;
      if (own == Own::kFile) {
        user.Write("config/pellimore/" + name, "x");
      } else if (own == Own::kFolder) {
        user.MakeFolder("config/pellimore/" + name);
      } else if (own == Own::kDanglingLink) {
        // The target is relative, so it is looked up in the configuration folder, where nothing is
        // called "gone". A failed assertion here leaves only the lambda, and the row carries on.
        ASSERT_EQ(::symlink("gone", path.c_str()), 0);
      }
    };
    make(c.config, "config.txt");
    make(c.fingers, "fingers.txt");

    const StartupFilePaths paths =
        FindStartupFiles(bundled.path(), {.config = config, .data = user.File("data/pellimore")});
    EXPECT_EQ(paths.settingsFile, (c.userSettings ? config : bundled.path()) + "/config.txt");
    EXPECT_EQ(paths.layoutsFile, (c.userLayouts ? config : bundled.path()) + "/fingers.txt");
    EXPECT_EQ(paths.bundledExercises, bundled.File("exercises"));
    // The data folder is named but never made, so this path is given without a check that it
    // exists.
    EXPECT_EQ(paths.userExercises, user.File("data/pellimore/exercises"));
  }
}

TEST(FindStartupFiles, WithoutUserFoldersOnlyTheBundledOnes) {
  const StartupFilePaths paths = FindStartupFiles("/usr/lib/pellimore", {});
  EXPECT_EQ(paths.settingsFile, "/usr/lib/pellimore/config.txt");
  EXPECT_EQ(paths.layoutsFile, "/usr/lib/pellimore/fingers.txt");
  EXPECT_EQ(paths.bundledExercises, "/usr/lib/pellimore/exercises");
  // An unknown data folder gives an empty path, not "/exercises" at the root of the file system.
  EXPECT_EQ(paths.userExercises, "");
}

// The whole start-up reading, from the environment: the user's settings, the bundled
// layouts, and both exercise folders in order.
TEST(ReadStartupFiles, ReadsTheUsersOwnFilesNamedByTheEnvironment) {
  ScratchFolder bundled;
  ScratchFolder user;
  bundled.Write("config.txt", "font_size:90\n");
  bundled.Write("fingers.txt", "Bundled\n1:a:a\n2:b:s\n3:c:d\n4:d:f\n5:e:j\n6:f:k\n7:g:l\n8:h:;\n");
  user.MakeFolder("config/pellimore");
  user.Write("config/pellimore/config.txt", "font_size:200\n");
  // Declared after the folders, so the variables are restored before the folders they point into
  // are removed.
  ScopedEnv configHome("XDG_CONFIG_HOME", user.File("config"));
  ScopedEnv dataHome("XDG_DATA_HOME", user.File("data"));

  StartupFiles files;
  ASSERT_TRUE(ReadStartupFiles(bundled.path(), files));
  // The two files differ in this value, so 200 shows that the user's file was read and not the
  // bundled 90.
  EXPECT_EQ(files.settings.font_size, 200);
  EXPECT_EQ(files.layouts.Names(), std::vector<std::string>{"Bundled"});
  EXPECT_EQ(files.exercisesFolder, bundled.File("exercises"));
  EXPECT_EQ(files.userExercisesFolder, user.File("data/pellimore/exercises"));

  // A file of the user's that cannot be read is reported by its own path.
  user.MakeFolder("config/pellimore/fingers.txt");
  const Status status = ReadStartupFiles(bundled.path(), files);
  ASSERT_FALSE(status.ok());
  // The reason begins with the path and a colon, so the part before the first colon is compared.
  // This needs a scratch path without a colon in it.
  EXPECT_EQ(status.reason().substr(0, status.reason().find(':')),
            user.File("config/pellimore/fingers.txt"));
}

// The language: setting is read before anything else from the config.txt the program will
// read: the user's, else the bundled one; none, or one that cannot be read, gives none.
TEST(ConfiguredLanguage, FromTheConfigFileTheProgramWillRead) {
  ScratchFolder bundled;
  ScratchFolder user;
  ScopedEnv configHome("XDG_CONFIG_HOME", user.File("config"));
  ScopedEnv dataHome("XDG_DATA_HOME", user.File("data"));
  EXPECT_EQ(ConfiguredLanguage(bundled.path()), "");

  bundled.Write("config.txt", "font_size:90\nlanguage:de\n");
  EXPECT_EQ(ConfiguredLanguage(bundled.path()), "de");

  user.MakeFolder("config/pellimore");
  user.Write("config/pellimore/config.txt", "language:fr\n");
  EXPECT_EQ(ConfiguredLanguage(bundled.path()), "fr");
  user.Write("config/pellimore/config.txt", "font_size:200\n");
  // The user's file wins as a whole: without a language line it gives none, and the bundled "de"
  // does not come back.
  EXPECT_EQ(ConfiguredLanguage(bundled.path()), "");
}

}  // namespace
}  // namespace pellimore

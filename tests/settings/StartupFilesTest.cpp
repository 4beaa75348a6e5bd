/*
 * Checks that ReadStartupFiles reads the settings, then the layouts, and fills one StartupFiles
 * with both and with the path of the exercises folder. The order matters to a caller: a failure in
 * the first file leaves the layouts empty, while a failure in the second leaves the settings
 * already read. Each test first points the user's folders at an empty place, so what is found
 * comes from the folder passed in. The last test runs the same reading over the data folder in the
 * source tree.
 */
#include "settings/StartupFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScopedEnv;
using test_support::ScratchFolder;

// Start-up reads the user's own files too; these tests see only the bundled ones.
struct NoUserFiles {
  // Must stay the first member: members are initialised in order, and the two variables below take
  // its path.
  ScratchFolder empty;
  ScopedEnv configHome{"XDG_CONFIG_HOME", empty.path()};
  ScopedEnv dataHome{"XDG_DATA_HOME", empty.path()};
};

const std::string kLayout = "Home\n1:a:a\n2:b:s\n3:c:d\n4:d:f\n5:e:j\n6:f:k\n7:g:l\n8:h:;\n";

TEST(StartupFiles, ReadsBothFilesAndNamesTheExercisesFolder) {
  // Has to be a named object that lives to the end of the test, because the variables are meant to
  // hold while the files are read.
  const NoUserFiles none;
  ScratchFolder folder;
  folder.Write("config.txt", "font_size:90\n");
  folder.Write("fingers.txt", kLayout);
  StartupFiles files;
  // The folder is passed with a slash at its end here and without one in the next test. Both forms
  // must work, and the exercises path must not get a double slash.
  ASSERT_TRUE(ReadStartupFiles(folder.path() + "/", files));
  EXPECT_EQ(files.settings.font_size, 90);
  EXPECT_EQ(files.layouts.Names(), std::vector<std::string>{"Home"});
  EXPECT_EQ(files.exercisesFolder, folder.path() + "/exercises");
}

TEST(StartupFiles, StopsAtTheFirstFileThatCannotBeOpened) {
  struct Case {
    const char* name;
    bool config;
    bool fingers;
    const char* failedFile;
    // 140 is the default, seen when config.txt was not read; 90 shows that it was read before
    // fingers.txt failed.
    int settingsFontSize;
  };
  const Case kCases[] = {
      {"BothMissing", false, false, "config.txt", 140},
      {"ConfigMissing", false, true, "config.txt", 140},
      {"FingersMissing", true, false, "fingers.txt", 90},
  };
  const NoUserFiles none;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, so that a file written for one row is not found by the next.
    ScratchFolder folder;
    if (c.config) {
      folder.Write("config.txt", "font_size:90\n");
    }
    if (c.fingers) {
      folder.Write("fingers.txt", kLayout);
    }
    StartupFiles files;
    const Status status = ReadStartupFiles(folder.path(), files);
    ASSERT_FALSE(status.ok());
    // The reason carries the full path, and with both files missing it names config.txt, the one
    // read first.
    EXPECT_EQ(status.reason(), folder.File(c.failedFile) + ": No such file or directory");
    EXPECT_EQ(files.settings.font_size, c.settingsFontSize);
    // fingers.txt is never read once config.txt has failed.
    EXPECT_EQ(files.layouts.m_count, 0);
  }
}

TEST(StartupFiles, BundledFilesAreReadable) {
  const NoUserFiles none;
  StartupFiles files;
  const Status status = ReadStartupFiles(std::string(PELLIMORE_SOURCE_DIR) + "/data", files);
  ASSERT_TRUE(status.ok()) << status.reason();
  EXPECT_GT(files.layouts.m_count, 0);
  for (const KeyboardLayout& layout : files.layouts.m_entries) {
    SCOPED_TRACE(layout.m_name);
    // An extra line feed after the last block would load as a further layout with an empty name,
    // and this check would catch it.
    EXPECT_FALSE(layout.m_name.empty());
    // Goes over the finger lines rather than the whole array, since the string that has no line in
    // the file is empty in a good layout too.
    for (int finger = 0; finger < kFingerLinesPerLayout; ++finger) {
      EXPECT_FALSE(layout.m_fingers[static_cast<std::size_t>(finger)].empty()) << finger;
    }
  }
}

}  // namespace
}  // namespace pellimore

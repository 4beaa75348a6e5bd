// Files far larger than any sound one (a settings file truncated to 2 GB, an exercise of
// gigabytes) are refused at once with their size, never read into memory: start-up and the
// exercise list stay quick whatever lies in the user's folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "choice/ExerciseLibrary.h"
#include "exercise/TypingExercise.h"
#include "keyboard/KeyboardGeometry.h"
#include "platform/MessageBox.h"
#include "platform/TextFile.h"
#include "session/Session.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Translation.h"

namespace pellimore {
namespace {

struct HugeFileCase {
  const char* name;
  std::function<Status(const std::string& path)> read;
  const char* limit;
};

const HugeFileCase kReaders[] = {
    {"Settings", [](const std::string& path) { return CSettings().Load(path); }, "4 MB"},
    {"Layouts", [](const std::string& path) { return CKeyboardLayouts().Load(path); }, "4 MB"},
    {"Keyboards", [](const std::string& path) { return CKeyboardGeometry().Load(path); }, "4 MB"},
    {"Exercise", [](const std::string& path) { return CTypingExercise().LoadExercise(path); },
     "64 MB"},
    {"ExerciseInList", [](const std::string& path) { return ReadExerciseInfo(path).status; },
     "64 MB"},
};

TEST(HugeFiles, EveryReaderRefusesAFileOfTwoGigabytesWithItsSize) {
  for (const HugeFileCase& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    test_support::ScratchFolder folder;
    // A sparse file: two gigabytes that take no room on the disk.
    const std::string path = folder.Write("huge.txt", "font_size:12\n=\n");
    ASSERT_EQ(::truncate(path.c_str(), std::int64_t{2} << 30), 0);
    const Status status = reader.read(path);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.reason(), path + " is too large (2048 MB; at most " + reader.limit + ")");
  }
}

TEST(HugeFiles, AHugeSettingsFileEndsTheStartWithItsSizeRatherThanAFreeze) {
  test_support::ScratchFolder folder;
  const test_support::ScopedEnv config("XDG_CONFIG_HOME", folder.MakeFolder("config"));
  const std::string settings = folder.Write("config.txt", "font_size:12\n");
  folder.Write("fingers.txt", "English\n");
  ASSERT_EQ(::truncate(settings.c_str(), std::int64_t{2} << 30), 0);
  std::vector<std::string> messages;
  SetMessageBoxHandler(
      [&](const std::string&, const std::string& text) { messages.push_back(text); });
  Session session;
  EXPECT_FALSE(session.ReadStartupFiles(folder.path()).ok());
  SetMessageBoxHandler({});
  EXPECT_EQ(messages, std::vector<std::string>{settings + " is too large (2048 MB; at most 4 MB)"});
}

// In German too: a file too large is told apart by the kind of its failure, not by its
// English words, so the start still shows the size in place of the missing file's message.
TEST(HugeFiles, AHugeSettingsFileIsToldInTheUsersLanguage) {
  test_support::ScratchFolder folder;
  const test_support::ScopedEnv config("XDG_CONFIG_HOME", folder.MakeFolder("config"));
  const std::string settings = folder.Write("config.txt", "font_size:12\n");
  folder.Write("fingers.txt", "English\n");
  ASSERT_EQ(::truncate(settings.c_str(), std::int64_t{2} << 30), 0);
  const test_support::Translated german(test_support::kGermanLocale, "de");
  std::vector<std::string> messages;
  SetMessageBoxHandler(
      [&](const std::string&, const std::string& text) { messages.push_back(text); });
  Session session;
  const Status status = session.ReadStartupFiles(folder.path());
  SetMessageBoxHandler({});
  EXPECT_TRUE(IsTooLarge(status)) << status.reason();
  EXPECT_EQ(messages,
            std::vector<std::string>{settings + " ist zu groß (2048 MB; höchstens 4 MB)"});
}

// Only a failure made as too large is one: a reason that merely reads like it is not.
TEST(HugeFiles, TooLargeIsAKindOfFailureNotAWording) {
  EXPECT_TRUE(IsTooLarge(TooLargeFailure("a.txt", 5u << 20, 4u << 20)));
  EXPECT_FALSE(IsTooLarge(Status::Failure("a.txt is too large (5 MB; at most 4 MB)")));
  EXPECT_FALSE(IsTooLarge(Status::Ok()));
  EXPECT_FALSE(Status::Failure("x", StatusKind::kOk).ok());
}

TEST(HugeFiles, TheSizeIsToldInWholeMegabytesRoundedUp) {
  const std::size_t limit = 4u << 20;
  EXPECT_EQ(TooLargeReason("a.txt", limit + 1, limit), "a.txt is too large (5 MB; at most 4 MB)");
  EXPECT_EQ(TooLargeReason("a.txt", std::uint64_t{2} << 30, limit),
            "a.txt is too large (2048 MB; at most 4 MB)");
}

}  // namespace
}  // namespace pellimore

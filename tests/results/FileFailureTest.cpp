/*
 * Makes each writer fail to produce its file and checks how it reports that and what it leaves on
 * disk. Every test runs once per entry of kWriters and calls it through GetParam().write. A test
 * sets up an obstacle, in the scratch folder or by replacing the write function, then compares the
 * status, the message box and the names left in the folder. The exact list of names is what
 * exposes a leftover temporary or partial file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/SafeFile.h"
#include "results/Course.h"
#include "results/Report.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/TypingExerciseEdit.h"
#include "tests/support/Unprivileged.h"

namespace pellimore {
namespace {

using test_support::MessageBoxCatcher;
using test_support::ReadBytes;
using test_support::ScratchFolder;
using test_support::WriteBytes;

// Both writers of the end sheet, driven the same way: the course reports through a message
// box of its own, the report through its status alone.
struct Writer {
  const char* name;
  std::function<Status(const std::string& path)> write;
  bool showsMessage;
};

// One missed key is enough to make the course longer than the 10 bytes the full-disk test allows:
// the title line for a takes 3 bytes and its line of seven a's another 14.
CKeyStatistics SomeStatistics() {
  CKeyStatistics stats;
  stats.m_records['a'].m_correct = 5;
  stats.m_records['a'].m_errors = 2;
  stats.m_records['a'].m_wordList = ",cat,hat,";
  stats.m_errorCount = 2;
  return stats;
}

void PrintTo(const Writer& writer, std::ostream* out) {
  *out << writer.name;
}

const Writer kWriters[] = {
    {"Course",
     [](const std::string& path) {
       std::mt19937 shuffle(7);
       return WriteCourse(SomeStatistics(), path, CKeyboardLayouts{}, shuffle);
     },
     true},
    {"Report",
     [](const std::string& path) {
       CTypingExercise exercise;
       Edit(exercise).m_sourceLines.AppendLine("abc");
       Edit(exercise).m_typedLines.AppendLine("abc");
       Edit(exercise).m_column = 3;
       return WriteReport(exercise, path, CSettings{}, ReportInfo{"x", "Ada"});
     },
     false},
};

class FileFailureTest : public ::testing::TestWithParam<Writer> {
 protected:
  // The replacement is shared by the whole program, and the one in the full-disk test refers to a
  // local variable of that test, so it must not outlive the test.
  void TearDown() override { SetWriteFunction({}); }

  // The messages the writer showed, and the files left in the scratch folder.
  void ExpectFailure(const std::string& path, const char* message,
                     const std::vector<std::string>& namesLeft) {
    ExpectWriteFails(path, message);
    ExpectNamesLeft(namesLeft);
  }

  // The write fails with a reason, and the message the writer shows, if it shows one.
  void ExpectWriteFails(const std::string& path, const char* message) {
    MessageBoxCatcher boxes;
    const Status status = GetParam().write(path);
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.reason().empty());
    if (GetParam().showsMessage) {
      // Guards the indexing below. A failure here leaves only this helper, so ExpectFailure still
      // goes on to check the folder.
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].first, "Pellimore");
      EXPECT_EQ(boxes.shown[0].second, message);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }

  void ExpectNamesLeft(const std::vector<std::string>& namesLeft) {
    std::vector<std::string> names = folder_.Names();
    // Sorting makes the result independent of the order in which the folder is listed; callers
    // must give namesLeft in sorted order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, namesLeft);
  }

  ScratchFolder folder_;
};

TEST_P(FileFailureTest, MissingFolder) {
  ExpectFailure(folder_.File("missing/out"), "File could not be opened: 2\n", {});
}

TEST_P(FileFailureTest, FileInPlaceOfTheFolder) {
  WriteBytes(folder_.File("plain"), "not a folder");
  ExpectFailure(folder_.File("plain/out"), "File could not be opened: 3\n", {"plain"});
}

TEST_P(FileFailureTest, TargetIsAFolder) {
  std::filesystem::create_directory(folder_.File("out"));
  ExpectFailure(folder_.File("out"), "File could not be opened: 5\n", {"out"});
  EXPECT_TRUE(std::filesystem::is_directory(folder_.File("out")));
}

TEST_P(FileFailureTest, FolderWithoutWritePermission) {
  const std::string locked = folder_.File("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Permission bits do not hold back root, so the write has to run as an ordinary user, who needs
  // to own both folders for the owner bits set above to apply.
  ASSERT_TRUE(test_support::GiveToUnprivilegedUser(folder_.path()));
  ASSERT_TRUE(test_support::GiveToUnprivilegedUser(locked));
  const std::string skip = test_support::RunUnprivileged(
      [&] { ExpectWriteFails(folder_.File("locked/out"), "File could not be opened: 5\n"); });
  // Comes before the skip, which leaves the test body at once and would otherwise leave the folder
  // locked.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  if (!skip.empty()) {
    GTEST_SKIP() << skip;
  }
  ExpectNamesLeft({"locked"});
  EXPECT_TRUE(std::filesystem::is_empty(locked)) << "a temporary file was left in the folder";
}

TEST_P(FileFailureTest, DiskFillsDuringTheWriteKeepsTheEarlierFile) {
  const std::string path = folder_.File("out");
  WriteBytes(path, "the earlier file");
  std::size_t room = 10;
  // Accepts 10 bytes in total, then fails as a full disk does. A first request for 100 bytes
  // reports 10 written, and the next call returns -1 with ENOSPC, so the writer meets a short
  // write before the error.
  SetWriteFunction([&room](int fd, const void* data, std::size_t size) -> ssize_t {
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t now = std::min(room, size);
    room -= now;
    return ::write(fd, data, now);
  });
  ExpectFailure(path, "File could not be written: 13\n", {"out"});
  // The old content survives only if the target is left alone until the new file has been written
  // in full.
  EXPECT_EQ(ReadBytes(path), "the earlier file");
}

TEST_P(FileFailureTest, WriteThatMakesNoProgressIsAFullDisk) {
  // A return of 0 sets no errno, so the writer has to recognise it by itself; retrying until all
  // bytes are written would loop for ever.
  SetWriteFunction([](int, const void*, std::size_t) -> ssize_t { return 0; });
  ExpectFailure(folder_.File("out"), "File could not be written: 13\n", {});
}

INSTANTIATE_TEST_SUITE_P(Writers, FileFailureTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellimore

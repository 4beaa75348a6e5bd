// Every file the program writes (the report and the course), against the faults that only
// a real file system shows: a read-only mount and a disk that fills up. The user must get a
// reason, no half-written or temporary file may be left, and the file that was there
// before must still be there, unchanged. The results tests drive the same writers through
// missing folders, folders in the way and the write seam; these need root for the mounts
// and are skipped, saying why, elsewhere.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exercise/TypingExercise.h"
#include "platform/MessageBox.h"
#include "results/Course.h"
#include "results/Report.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"
#include "tests/reliability/PrivateMounts.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

namespace fs = std::filesystem;

// Both files come out well above this, so a disk of this size fills during the write.
constexpr long kSmallDiskBytes = 8192;
constexpr const char* kPrevious = "the file written before\n";

// An exercise in which every printable key went wrong in several words, so that the
// report and the course are both some tens of kilobytes.
void FillStatistics(CKeyStatistics& stats) {
  for (int code = '!'; code <= '~'; ++code) {
    KeyRecord& record = stats.m_records[static_cast<std::size_t>(code)];
    record.m_correct = 2;
    record.m_totalTime = 300 + code;
    for (int miss = 0; miss < 6; ++miss) {
      const int typed = '!' + (code + miss * 7) % 94;
      const int before = '!' + (code * 3 + miss) % 94;
      record.AddError(before, typed, "word" + std::to_string(code) + "x" + std::to_string(miss));
      ++stats.m_errorCount;
    }
  }
}

CKeyboardLayouts OneLayout() {
  CKeyboardLayouts layouts;
  KeyboardLayout layout;
  layout.m_name = "Test";
  layout.m_fingers[0] = "aqz1";
  layout.m_fingers[3] = "frvtgb45";
  layouts.m_entries.push_back(layout);
  layouts.m_count = 1;
  return layouts;
}

struct Writer {
  const char* name;
  bool showsMessage;  // the course writer tells the user itself; the report's caller does
  std::function<Status(const CTypingExercise&, const std::string& path)> write;
};

const Writer kWriters[] = {
    {"Report", false,
     [](const CTypingExercise& exercise, const std::string& path) {
       return WriteReport(exercise, path, CSettings(), ReportInfo{"Faults", "Tester"});
     }},
    {"Course", true,
     [](const CTypingExercise& exercise, const std::string& path) {
       std::mt19937 shuffle(1);
       return WriteCourse(exercise.keyStats(), path, OneLayout(), shuffle);
     }},
};

// Where a write is sent to fail, and how it is expected to fail.
struct Scene {
  std::string target;   // the path handed to the writer
  fs::path watched;     // the folder whose entries must not change
  int error = 0;        // the errno the reason must name
  std::string message;  // what the course writer shows
  fs::path kept;        // a file written before, which must keep its content
  std::string skip;     // why the scene cannot be built here, if it cannot
  std::function<void()> undo = [] {};
};

struct Fault {
  const char* name;
  std::function<Scene(const fs::path& root)> build;
};

// Root writes through any mode bits, so the folder is bound read-only over itself in a
// mount namespace of this process: the write meets a real read-only file system.
Scene FolderWithoutWritePermission(const fs::path& root) {
  const fs::path folder = root / "locked";
  fs::create_directory(folder);
  test_support::WriteBytes((folder / "file").string(), kPrevious);
  Scene scene{(folder / "file").string(),      folder,          EROFS,
              "File could not be opened: 5\n", folder / "file", {}};
  std::string why;
  if (!test_support::EnterPrivateMountNamespace(why) ||
      !(why = test_support::MountReadOnly(folder.string())).empty()) {
    scene.skip = "no read-only mount here (" + why +
                 "); the results tests cover a folder of mode 0555 for other users";
    return scene;
  }
  scene.undo = [folder] { test_support::Unmount(folder.string()); };
  return scene;
}

// A real tmpfs of two pages, one of them taken by the earlier file.
Scene DiskFillsDuringTheWrite(const fs::path& root) {
  const fs::path disk = root / "disk";
  fs::create_directory(disk);
  Scene scene{(disk / "file").string(),          disk,          ENOSPC,
              "File could not be written: 13\n", disk / "file", {}};
  std::string why;
  if (!test_support::EnterPrivateMountNamespace(why) ||
      !(why = test_support::MountSmallTmpfs(disk.string(), kSmallDiskBytes)).empty()) {
    scene.skip = "no small tmpfs here (" + why +
                 "); the results tests cover a full disk through the write seam";
    return scene;
  }
  scene.undo = [disk] { test_support::Unmount(disk.string()); };
  test_support::WriteBytes((disk / "file").string(), kPrevious);
  return scene;
}

const Fault kFaults[] = {
    {"FolderWithoutWritePermission", FolderWithoutWritePermission},
    {"DiskFillsDuringTheWrite", DiskFillsDuringTheWrite},
};

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
    names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

void PrintTo(const Writer& writer, std::ostream* out) {
  *out << writer.name;
}
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

class WriteFaults : public ::testing::TestWithParam<std::tuple<Writer, Fault>> {
 protected:
  void TearDown() override { SetMessageBoxHandler({}); }
};

TEST_P(WriteFaults, FailsWithItsReasonAndLeavesTheFolderAsItWas) {
  const auto& [writer, fault] = GetParam();
  test_support::ScratchFolder root;
  CTypingExercise exercise;
  FillStatistics(Edit(exercise).m_keyStats);

  Scene scene = fault.build(root.path());
  if (!scene.skip.empty()) {
    scene.undo();
    GTEST_SKIP() << scene.skip;
  }
  const std::set<std::string> before = Entries(scene.watched);
  std::vector<std::string> messages;
  SetMessageBoxHandler(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });

  const Status status = writer.write(exercise, scene.target);

  const std::set<std::string> after = Entries(scene.watched);
  const std::string content = test_support::ReadBytes(scene.kept.string());
  scene.undo();

  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.reason().find(std::strerror(scene.error)), std::string::npos)
      << "reason: " << status.reason();
  EXPECT_EQ(after, before) << "a file was left behind or removed";
  EXPECT_EQ(content, kPrevious) << "the earlier file was changed";
  if (writer.showsMessage) {
    EXPECT_EQ(messages, std::vector<std::string>{scene.message});
  } else {
    EXPECT_TRUE(messages.empty()) << "the report's caller decides what the user sees";
  }
}

// The same writers on a sound folder, so that the faults above are the only difference.
TEST(WriteFaults, WritesWholeFilesWhereNothingFails) {
  test_support::ScratchFolder root;
  CTypingExercise exercise;
  FillStatistics(Edit(exercise).m_keyStats);
  for (const Writer& writer : kWriters) {
    const std::string path = root.Write(writer.name, kPrevious);
    ASSERT_TRUE(writer.write(exercise, path).ok()) << writer.name;
    EXPECT_GT(test_support::ReadBytes(path).size(), static_cast<std::size_t>(2 * kSmallDiskBytes))
        << writer.name << " is too small to fill the small disk";
  }
  EXPECT_EQ(Entries(root.path()), (std::set<std::string>{"Course", "Report"}));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriteFaults,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace pellimore

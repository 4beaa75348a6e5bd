/*
 * Checks where the course file is put and how its path reaches the companion program. The first
 * half feeds settings, a user name and the program's own path to BuildCoursePath and compares the
 * result with folders made under a scratch home. The second half plays both ends of the hand-off:
 * a peer announces its thread id, OnCompanionThread stores it, and SendPathToCompanion sends the
 * path to that id one byte per message. The stored id is the only link between the two steps, so
 * the announcement has to be read before anything is sent.
 */
#include "results/CoursePlacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ThreadMessages.h"
#include "results/Report.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/CompanionPeer.h"
#include "tests/support/RuntimeFolder.h"

namespace pellimore {
namespace {

using test_support::CompanionPeer;
using test_support::MessageBoxCatcher;
using test_support::RuntimeFolder;

// Fixed so that the dated file name below is the same on every run.
constexpr std::time_t kDecember17 = 1797516300;  // 2026-12-17 14:05 UTC
constexpr auto kPatience = std::chrono::seconds(5);

class CoursePathTest : public test_support::HomeFolderTest {
 protected:
  CoursePathTest() : HomeFolderTest(kDecember17) { folder_.MakeFolder("Apps/Typing"); }

  // Goes through the same three inputs each time. The other folder is filled in on every call, so
  // the cases that expect Documents or Desktop also show that it is ignored unless default_course
  // is 3.
  std::string BuildPath(int defaultCourse, int filename, const std::string& user = "Ada") {
    CSettings settings;
    settings.default_course = defaultCourse;
    settings.filename = filename;
    settings.other_pathname = "/srv/courses";
    return BuildCoursePath(settings, user, folder_.File("Apps/Typing/pellimore"));
  }
};

TEST_F(CoursePathTest, FolderAndNameFromSettings) {
  MessageBoxCatcher boxes;
  EXPECT_EQ(BuildPath(0, 0), folder_.File("Documents/RorovExercise"));
  EXPECT_EQ(BuildPath(2, 0), folder_.File("Desktop/RorovExercise"));
  EXPECT_EQ(BuildPath(3, 0), "/srv/courses/RorovExercise");
  EXPECT_EQ(BuildPath(0, 1, "Ada King"), folder_.File("Documents/Ada King"));
  // The user name becomes a file name, so a slash in it must not open a path: "../x" turns into
  // the single name ".._x". The name ".." has no slash to replace and falls back to the standard
  // name.
  EXPECT_EQ(BuildPath(0, 1, "../x"), folder_.File("Documents/.._x"));
  EXPECT_EQ(BuildPath(0, 1, ".."), folder_.File("Documents/RorovExercise"));
  EXPECT_EQ(BuildPath(0, 2), folder_.File("Documents/Exercise_2026_12_17"));
  EXPECT_TRUE(boxes.shown.empty());
}

// config.txt is read as Windows-1252, so its folder names are spelt again for the file system.
TEST_F(CoursePathTest, OtherFolderIsSpeltInUtf8) {
  CSettings settings;
  settings.default_course = 3;
  // 0xE9 is one byte in Windows-1252 and becomes the two bytes C3 A9 in the path. The report has a
  // folder setting of its own but shares this folder name, so both builders have to convert it.
  settings.other_pathname = "/srv/r\xE9sum\xE9s";
  EXPECT_EQ(BuildCoursePath(settings, "Ada", folder_.File("Apps/Typing/pellimore")),
            "/srv/r\xC3\xA9sum\xC3\xA9s/RorovExercise");
  settings.default_report = 3;
  EXPECT_EQ(BuildReportPath(settings, "Ada"), "/srv/r\xC3\xA9sum\xC3\xA9s/Report");
}

// The program lives in Apps/Typing; the companion's folders are made beside it.
struct CompanionCase {
  const char* name;
  // Made under Apps before the path is built; an empty list stands for a companion that is not
  // installed.
  std::vector<std::string> folders;
  int filename;
  const char* expected;  // below Apps/
  bool reported;
};

void PrintTo(const CompanionCase& c, std::ostream* out) {
  *out << c.name;
}

const CompanionCase kCompanionCases[] = {
    {"BothFoldersTheFirstWins",
     {"Wrenlow", "Wrenlow Espa\xC3\xB1ol"},
     0,
     "Wrenlow/Courses/RorovExercise",
     false},
    {"SpanishWhenTheOtherIsMissing",
     {"Wrenlow Espa\xC3\xB1ol"},
     2,
     "Wrenlow Espa\xC3\xB1ol/Courses/Exercise_2026_12_17",
     false},
    {"NeitherIsReportedAndThePathStillOffered",
     {},
     0,
     "Wrenlow Espa\xC3\xB1ol/Courses/RorovExercise",
     true},
};

// CoursePathTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CompanionFolderTest : public CoursePathTest,
                            public ::testing::WithParamInterface<CompanionCase> {};

TEST_P(CompanionFolderTest, FoundBesideTheProgramFolder) {
  const CompanionCase& c = GetParam();
  // Only the companion's own folder is made, not Courses inside it. The expected path names
  // Courses all the same, and its absence is not reported.
  for (const std::string& folder : c.folders) {
    folder_.MakeFolder("Apps/" + folder);
  }
  MessageBoxCatcher boxes;
  EXPECT_EQ(BuildPath(1, c.filename), folder_.File(std::string("Apps/") + c.expected));
  if (c.reported) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, "Pellimore");
    EXPECT_EQ(boxes.shown[0].second, "Sorry - can't find Wrenlow. Please reinstall it!");
  } else {
    EXPECT_TRUE(boxes.shown.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(CoursePath, CompanionFolderTest, ::testing::ValuesIn(kCompanionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionThreadTest, LatestAnnouncementWinsAndZeroTurnsItOff) {
  std::uint32_t companion = 0;
  // The first number replaces the stored id whatever was there before, and the second has no
  // effect on it: 99 and 0 are both ignored.
  OnCompanionThread(companion, 4711, 99);
  EXPECT_EQ(companion, 4711u);
  OnCompanionThread(companion, 815, 0);
  EXPECT_EQ(companion, 815u);
  OnCompanionThread(companion, 0, 0);
  EXPECT_EQ(companion, 0u);
}

class HandOffTest : public ::testing::Test {
 protected:
  // Built before the test body runs and destroyed after it, so it outlasts the peers and receivers
  // opened in the tests.
  RuntimeFolder runtime_;
};

TEST_F(HandOffTest, ShortPathIsSpelledOutWithItsLength) {
  CompanionPeer peer;
  ASSERT_TRUE(peer.ready()) << peer.status().reason();
  ASSERT_TRUE(SendPathToCompanion("C:\\x", peer.threadId()));
  ASSERT_EQ(peer.WaitForPath(kPatience), "C:\\x");

  const std::vector<ThreadMessage> messages = peer.Messages();
  // One message per byte, with the byte in wParam and its position in lParam. A zero byte ends the
  // path, and its position is the length: four characters give five messages, the last one {0, 4}.
  const std::pair<std::uint32_t, std::uint32_t> expected[] = {
      {0x43, 0}, {0x3A, 1}, {0x5C, 2}, {0x78, 3}, {0, 4}};
  ASSERT_EQ(messages.size(), 5u);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].message, 0x408u);
    EXPECT_EQ(messages[i].wParam, expected[i].first) << i;
    EXPECT_EQ(messages[i].lParam, expected[i].second) << i;
  }
}

// The companion announces itself, then a long path is sent through a queue far shorter
// than the path: nothing may be dropped or reordered.
TEST_F(HandOffTest, AnnouncedCompanionReceivesALongPath) {
  ThreadMessageReceiver pellimore;
  ASSERT_TRUE(pellimore.Open());
  CompanionPeer peer;
  ASSERT_TRUE(peer.ready()) << peer.status().reason();
  ASSERT_TRUE(peer.Announce(pellimore.threadId()));

  std::uint32_t companion = 0;
  // Other messages may be waiting too, so only the announcement is passed on. Without it companion
  // stays 0 and the check below stops the test before anything is sent.
  for (const ThreadMessage& m : pellimore.ReadPending()) {
    if (m.message == kCompanionThreadMessage) {
      OnCompanionThread(companion, m.wParam, m.lParam);
    }
  }
  ASSERT_EQ(companion, peer.threadId());

  std::string path = "/home/ada/Wrenlow Espa\xF1ol/Courses/";
  // Grows by one byte a turn to exactly 300, with a byte above 0x7F at each position divisible by
  // three. The fixed part has 34 bytes, so the loop adds "i", "j", then 0xF1 at position 36.
  while (path.size() < 300) {
    path += static_cast<char>(path.size() % 3 == 0 ? '\xF1' : 'a' + path.size() % 26);
  }
  const Status status = SendPathToCompanion(path, companion);
  ASSERT_TRUE(status) << status.reason();
  EXPECT_EQ(peer.WaitForPath(kPatience), path);

  const std::vector<ThreadMessage> messages = peer.Messages();
  ASSERT_EQ(messages.size(), 301u);
  // The byte is sent as a signed char: 0xF1 is -15, which widens to 0xFFFFFFF1. A receiver must
  // keep only the low byte to get the character back.
  EXPECT_EQ(messages[path.find('\xF1')].wParam, 0xFFFFFFF1u);
  EXPECT_EQ(messages.back().wParam, 0u);
  EXPECT_EQ(messages.back().lParam, 300u);
}

TEST_F(HandOffTest, CompanionThatIsGoneFailsWithoutHarm) {
  std::uint32_t gone = 0;
  {
    // The inner block ends the peer, so its id belongs to nobody by the time the path is sent. The
    // send has to report that, and must leave nothing in the messages folder.
    CompanionPeer peer;
    ASSERT_TRUE(peer.ready());
    gone = peer.threadId();
  }
  const Status status = SendPathToCompanion("/tmp/course", gone);
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.reason().empty());
  EXPECT_TRUE(std::filesystem::is_empty(runtime_.messagesFolder()));
}

}  // namespace
}  // namespace pellimore

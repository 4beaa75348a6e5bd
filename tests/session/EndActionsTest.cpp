// The end sheet's actions, written once for both front ends, driven through a scripted
// host that answers as a user would and notes what it was asked.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "tests/session/ScriptedHost.h"
#include "tests/support/CompanionPeer.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ReadBytes;
using test_support::ScratchFolder;
using test_support::ScriptedHost;
using test_support::WriteBytes;

// A finished exercise in a session that offers its files in a scratch folder.
class EndActionsTest : public ::testing::Test {
 protected:
  // Leaves the session as it is when the end sheet opens: the exercise loaded, five keys typed 200
  // ms apart and the end reported. The x typed for the space gives the exercise one error.
  void SetUp() override {
    folder_.Write("Drill.txt", "Drill\n=\nab cd\n");
    session_.SetUserName("Ada");
    // With 3 the offered folder is other_pathname, for reports and courses alike, so the paths
    // offered lie in the scratch folder.
    session_.settings().default_report = 3;
    session_.settings().default_course = 3;
    session_.settings().other_pathname = folder_.path();
    ASSERT_TRUE(session_.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt"));
    ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
    for (char key : std::string("abxcd")) {
      clock_.Advance(200);
      session_.exercise().ProcessChar(key);
    }
    session_.ExerciseEnded();
    // Installed last, so boxes_ holds only what the test's own action shows and nothing from the
    // setup.
    SetMessageBoxHandler(
        [this](const std::string&, const std::string& text) { boxes_.push_back(text); });
  }
  // The handler captures this fixture, so it has to be dropped before the fixture is destroyed.
  void TearDown() override { SetMessageBoxHandler({}); }

  // Declared before session_, so the clock is set when the session is constructed and outlives it.
  ManualClock clock_{1000, 1797500000};
  ScratchFolder folder_;
  Session session_;
  // Answers from its queues of paths and answers, and records the requests, questions, messages
  // and opened files that the tests then check.
  ScriptedHost host_;
  std::vector<std::string> boxes_;  // what the core showed through its own message boxes
};

TEST_F(EndActionsTest, ReportOffersItsPathWritesItAndOpensIt) {
  // Given without an extension, so the file is written as mine.html, with the extension named in
  // the request.
  host_.paths = {folder_.File("mine")};
  const ActionOutcome outcome = session_.MakeReport(host_);
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests[0].kind, SaveKind::kReport);
  EXPECT_EQ(host_.requests[0].offered, folder_.File("Report.html"));
  EXPECT_EQ(host_.requests[0].extension, "html");
  const std::string written = folder_.File("mine.html");
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.path, written);
  EXPECT_NE(ReadBytes(written).find("Drill"), std::string::npos);
  EXPECT_EQ(host_.opened, std::vector<std::string>{written});
  EXPECT_EQ(outcome.note, "Report saved as " + written + " and opened in your viewer.");
  // mine.html did not exist, so there was nothing to ask about replacing.
  EXPECT_TRUE(host_.questions.empty());
  EXPECT_TRUE(host_.messages.empty());
}

// Replacing a file is asked first, with No as the answer Enter gives: a repeated Enter
// never overwrites a report. No goes back to the path; Yes replaces it.
TEST_F(EndActionsTest, ReplacingAFileIsAskedAndEnterKeepsIt) {
  const struct {
    const char* name;
    std::deque<bool> answers;
    std::deque<std::optional<std::string>> morePaths;
    bool replaced;
    std::size_t pathQuestions;
  } kCases[] = {
      {.name = "Enter, then cancel",
       .answers = {},
       .morePaths = {},
       .replaced = false,
       .pathQuestions = 2},
      {.name = "No, then cancel",
       .answers = {false},
       .morePaths = {},
       .replaced = false,
       .pathQuestions = 2},
      {.name = "Yes", .answers = {true}, .morePaths = {}, .replaced = true, .pathQuestions = 1},
  };
  for (const auto& c : kCases) {
    // Written anew for each case, so a replacement in one case cannot affect the next.
    const std::string old = folder_.Write("old.html", "old");
    ScriptedHost host;
    // One path is queued. If the question comes back, the queue is empty and the host cancels,
    // which ends the action.
    host.paths = {old};
    host.paths.insert(host.paths.end(), c.morePaths.begin(), c.morePaths.end());
    // An empty queue stands for Enter: the host then gives the question's default answer.
    host.answers = c.answers;
    session_.MakeReport(host);
    ASSERT_EQ(host.questions.size(), 1u) << c.name;
    EXPECT_EQ(host.questions[0].kind, QuestionKind::kReplaceFile) << c.name;
    EXPECT_FALSE(host.questions[0].defaultAnswer) << c.name;
    EXPECT_NE(host.questions[0].text.find(old + " already exists."), std::string::npos);
    ASSERT_EQ(host.requests.size(), c.pathQuestions) << c.name;
    if (c.pathQuestions > 1) {
      // After a No the path just refused is offered again, so the user can edit it instead of
      // starting over.
      EXPECT_EQ(host.requests[1].offered, old) << c.name;
    }
    // Whether the file still holds its first text tells a kept file from a replaced one, whatever
    // the report contains.
    EXPECT_EQ(ReadBytes(old) != "old", c.replaced) << c.name;
  }
}

TEST_F(EndActionsTest, CancelledSaveQuestionsDoNothing) {
  // Both actions have the same signature, so one loop can call them through a member pointer.
  for (auto action : {&Session::MakeReport, &Session::BuildCourse}) {
    ScriptedHost host;
    // An empty optional is the user cancelling the save question.
    host.paths = {std::nullopt};
    const ActionOutcome outcome = (session_.*action)(host);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.note, "");
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(host.questions.empty());
  }
  EXPECT_EQ(folder_.Names().size(), 1u);  // the exercise alone
}

TEST_F(EndActionsTest, AReportThatCannotBeWrittenSaysWhyAndIsNotOpened) {
  // The folder "missing" is never created, so opening the file fails.
  host_.paths = {folder_.File("missing/r.html")};
  const ActionOutcome outcome = session_.MakeReport(host_);
  EXPECT_FALSE(outcome.written);
  // The reason goes to the host as a message, so that either front end can show it in its own way.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_TRUE(host_.messages[0].starts_with("The report could not be written: "))
      << host_.messages[0];
  EXPECT_NE(host_.messages[0].find("No such file"), std::string::npos);
  EXPECT_TRUE(host_.opened.empty());
}

// After a write error the next question offers the path the user chose, to be put right;
// once a file is written, the default comes back.
TEST_F(EndActionsTest, AfterAFailedWriteTheNextQuestionOffersThePathChosen) {
  struct Case {
    const char* name;
    ActionOutcome (Session::*action)(SessionHost&);
    std::string failing;
    // Empty for the course, whose default is checked in the companion test; here it is only
    // compared with the first offer.
    std::string offeredByDefault;
  };
  const Case kCases[] = {
      {.name = "Report",
       .action = &Session::MakeReport,
       .failing = folder_.File("missing/r.html"),
       .offeredByDefault = folder_.File("Report.html")},
      {.name = "Course",
       .action = &Session::BuildCourse,
       .failing = folder_.File("missing/c.txt"),
       .offeredByDefault = ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    // One path for each of the four calls: two failures, a success, then a cancel that only shows
    // what is offered after the success.
    host.paths = {c.failing, c.failing, folder_.File(std::string(c.name) + ".txt"), std::nullopt};
    EXPECT_FALSE((session_.*c.action)(host).written);
    EXPECT_FALSE((session_.*c.action)(host).written);
    EXPECT_TRUE((session_.*c.action)(host).written);
    (session_.*c.action)(host);
    // Four calls and four questions: a failed write ends its call instead of asking again within
    // it.
    ASSERT_EQ(host.requests.size(), 4u);
    EXPECT_EQ(host.requests[1].offered, c.failing);
    // The second failure keeps the chosen path as well, so it is not forgotten after being offered
    // once.
    EXPECT_EQ(host.requests[2].offered, c.failing);
    EXPECT_NE(host.requests[3].offered, c.failing);
    // The success clears the remembered path, so the offer is again the one made before any
    // failure.
    EXPECT_EQ(host.requests[3].offered, host.requests[0].offered);
    if (!c.offeredByDefault.empty()) {
      EXPECT_EQ(host.requests[0].offered, c.offeredByDefault);
    }
  }
}

TEST_F(EndActionsTest, AViewerThatCannotOpenTheReportIsSaidInTheNote) {
  host_.paths = {folder_.File("r.html")};
  // The viewer's failure comes after the file is written, so the outcome still counts as written
  // and the reason only joins the note.
  host_.viewer = Status::Failure("no display to open it on");
  const ActionOutcome outcome = session_.MakeReport(host_);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.note, "Report saved as " + folder_.File("r.html") +
                              "; it could not be opened: no display to open it on");
}

TEST_F(EndActionsTest, CourseIsHandedToTheCompanionOnlyWhenKnownAndAgreed) {
  test_support::RuntimeFolder runtime;
  const struct {
    const char* name;
    bool companion;
    std::deque<bool> answers;
    bool asked;
    bool sent;
  } kCases[] = {
      {.name = "no companion", .companion = false, .answers = {}, .asked = false, .sent = false},
      {.name = "Enter", .companion = true, .answers = {}, .asked = true, .sent = true},
      {.name = "No", .companion = true, .answers = {false}, .asked = true, .sent = false},
  };
  for (const auto& c : kCases) {
    // A new peer for each case, so a path sent in one cannot be taken for the result of the next.
    test_support::CompanionPeer peer;
    ASSERT_TRUE(peer.ready()) << peer.status().reason();
    // A thread of 0 means that no companion is known. It is passed explicitly because the session
    // is shared by all cases and would keep an earlier one.
    session_.OnCompanionThread(c.companion ? peer.threadId() : 0, 0);
    ScriptedHost host;
    const std::string path = folder_.File(std::string("course ") + c.name);
    host.paths = {path};
    host.answers = c.answers;
    const ActionOutcome outcome = session_.BuildCourse(host);
    EXPECT_TRUE(outcome.written) << c.name;
    // The course is saved before the question is asked, so a No leaves the file in place.
    EXPECT_FALSE(ReadBytes(path).empty()) << c.name;
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, SaveKind::kCourse);
    EXPECT_EQ(host.requests[0].offered, folder_.File("RorovExercise"));
    // No extension is asked for, so the file keeps exactly the name given.
    EXPECT_EQ(host.requests[0].extension, "");
    ASSERT_EQ(host.questions.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) {
      EXPECT_EQ(host.questions[0].kind, QuestionKind::kLoadCourse);
      // Here Enter means Yes, unlike the question about replacing a file, since sending the course
      // overwrites nothing on disk.
      EXPECT_TRUE(host.questions[0].defaultAnswer);
    }
    // A path that should arrive gets up to 5 seconds, which a slow machine may need. Proving that
    // none arrives uses up the whole wait, so that one is short.
    const auto wait = std::chrono::milliseconds(c.sent ? 5000 : 100);
    EXPECT_EQ(peer.WaitForPath(wait), c.sent ? std::optional<std::string>(path) : std::nullopt)
        << c.name;
    EXPECT_EQ(outcome.note.ends_with(" and sent to Wrenlow."), c.sent) << outcome.note;
  }
}

TEST_F(EndActionsTest, ACourseThatCannotBeWrittenIsNotOffered) {
  // With a companion known, the failed write alone has to keep the question from being asked.
  session_.OnCompanionThread(12345, 0);
  host_.paths = {folder_.File("missing/course")};
  const ActionOutcome outcome = session_.BuildCourse(host_);
  EXPECT_FALSE(outcome.written);
  EXPECT_TRUE(host_.questions.empty());
  // The course puts its reason in the note, where a failed report sends the host a message.
  EXPECT_TRUE(outcome.note.starts_with("The course could not be saved: ")) << outcome.note;
  // Comparing the whole list also proves that the core showed exactly one box.
  EXPECT_EQ(boxes_, std::vector<std::string>{"File could not be opened: 2\n"});
}

}  // namespace
}  // namespace pellimore

// The history as the program's flow keeps and uses it: each ended exercise with a key typed
// is stored as it ends, and the Progress page's actions build a course from
// the recent exercises and start a practice of their weak keys. Real history files in a
// scratch folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryEntry.h"
#include "history/Progress.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "tests/session/ScriptedHost.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ReadBytes;
using test_support::ScratchFolder;
using test_support::ScriptedHost;

class HistoryActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("Drill.txt", "Drill\n=\nthe quiet fox\n");
    folder_.Write("Words.txt", "Words\n=\nzebra jazz\n");
    session_.SetUserName("Ada");
    session_.SetHistoryPath(historyPath_);
    session_.settings().default_course = 3;
    // The course test expects its file to be offered in this folder.
    session_.settings().other_pathname = folder_.path();
    ASSERT_TRUE(session_.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt"));
    SetMessageBoxHandler(
        [this](const std::string&, const std::string& text) { messages_.push_back(text); });
  }
  // The handler holds this fixture's address, so it is taken out before the fixture is destroyed.
  void TearDown() override { SetMessageBoxHandler({}); }

  // Types the keys into the exercise of `file`, then Escape, which ends it unless its last
  // key already has.
  void Type(const std::string& file, const std::string& keys) {
    ASSERT_TRUE(session_.LoadExercise(folder_.File(file)));
    for (const char key : keys) {
      clock_.Advance(250);
      session_.Type(static_cast<unsigned char>(key));
    }
    session_.Type(kEscape);
  }

  // Reads the whole history afresh through the session's own store. A missing store fails the test
  // but still returns empty data, since ASSERT cannot be used in a function that returns a value.
  ProgressData Progress() {
    Status why = Status::Ok();
    HistoryStore* store = session_.history().Store(why);
    EXPECT_NE(store, nullptr) << why.reason();
    ProgressData progress;
    if (store != nullptr) {
      EXPECT_TRUE(ReadProgress(*store, ExerciseFilter::All(), progress).ok());
    }
    return progress;
  }

  ScratchFolder folder_;
  // Built from folder_, so it must stay declared after it.
  std::string historyPath_ = folder_.File("data/pellimore/history.sqlite");
  // The second number is the wall time that comes back as an entry's endedAt. Advance leaves it
  // alone: the 13 keys of the first drill move the ticks by 3250 ms, yet that entry still ends at
  // 1'800'000'000.
  ManualClock clock_{1000, 1'800'000'000};
  Session session_;
  std::vector<std::string> messages_;
};

// Joins the codes of the weak keys into one string, so that a test can look for a key with find,
// whatever its place in the order.
std::string WeakKeys(const ProgressData& progress) {
  std::string keys;
  for (const WeakKey& key : progress.weakKeys) {
    keys += static_cast<char>(key.code);
  }
  return keys;
}

// Each exercise is kept with how much of its text was typed: all of it, or, ended by Escape
// part way, the characters passed of the text's.
TEST_F(HistoryActionsTest, EachExerciseIsKeptWithHowMuchOfItWasDone) {
  Type("Drill.txt", "the q");
  Type("Words.txt", "zebra jazz");
  Type("Drill.txt", "");
  Status why = Status::Ok();
  HistoryStore* store = session_.history().Store(why);
  ASSERT_NE(store, nullptr) << why.reason();
  std::vector<std::optional<double>> done;
  ASSERT_TRUE(
      store
          ->ForEachEntry(ExerciseFilter::All(),
                         [&](const HistoryEntry& entry) { done.push_back(entry.completion); })
          .ok());
  // "the q" of "the quiet fox"; nothing typed keeps nothing.
  EXPECT_EQ(done, (std::vector<std::optional<double>>{5.0 / 13.0, 1.0}));
  const ProgressData progress = Progress();
  EXPECT_EQ(progress.endedEarly, 1);
  ASSERT_EQ(progress.points.size(), 2u);
  EXPECT_TRUE(progress.points[0].endedEarly);
  EXPECT_FALSE(progress.points[1].endedEarly);
}

TEST_F(HistoryActionsTest, ThreeExercisesTypedAreThreePointsWithTheKeysMissedInAll) {
  // A miss counts against the key that was wanted, not the one struck: w typed for e makes e weak.
  Type("Drill.txt", "thw quiet fox");  // e missed
  Type("Words.txt", "xebra jazz");     // z missed
  Type("Drill.txt", "the quier fox");  // t missed
  const ProgressData progress = Progress();
  ASSERT_EQ(progress.points.size(), 3u);
  const std::string weak = WeakKeys(progress);
  // Each of the three keys was missed in a different exercise, so finding them all shows that the
  // figures span the whole history. Other keys may be listed too.
  for (const char missed : {'e', 'z', 't'}) {
    EXPECT_NE(weak.find(missed), std::string::npos) << missed << " in " << weak;
  }
  EXPECT_TRUE(messages_.empty());

  Status why = Status::Ok();
  HistoryStore* store = session_.history().Store(why);
  ASSERT_NE(store, nullptr);
  std::vector<HistoryEntry> entries;
  // Only entries of the exercise loaded last are visited, so the one for Words is left out of the
  // count.
  ASSERT_TRUE(store->ForEachEntry(session_.currentExercise(),
                                  [&](const HistoryEntry& e) { entries.push_back(e); }));
  ASSERT_EQ(entries.size(), 2u) << "the current exercise is the drill, typed twice";
  EXPECT_EQ(entries[0].userName, "Ada");
  EXPECT_EQ(entries[0].endedAt, 1'800'000'000);
  EXPECT_FALSE(entries[0].layoutName.empty());
}

TEST_F(HistoryActionsTest, AnExerciseEndedBeforeItsFirstKeyIsNotKept) {
  // Loaded and ended without a key. The single point counted below comes from the next call, where
  // one key is enough.
  Type("Drill.txt", "");
  Type("Drill.txt", "t");
  EXPECT_EQ(Progress().points.size(), 1u);
}

TEST_F(HistoryActionsTest, HistoryOffKeepsNothingAndMakesNoFile) {
  session_.settings().history = false;
  Type("Drill.txt", "thw quiet fox");
  // A result other than 0 means that no file exists at the path.
  EXPECT_NE(::access(historyPath_.c_str(), F_OK), 0);
  Status why = Status::Ok();
  EXPECT_EQ(session_.history().Store(why), nullptr);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(HistoryActionsTest, ExercisesThatCannotBeSavedWaitAreToldOnceAndAreSavedAtTheNextStart) {
  folder_.MakeFolder("data/pellimore");
  folder_.Write("data/pellimore/history.sqlite", std::string(4096, 'x'));
  int ended = 0;
  session_.AddEndedListener([&](const Session&) { ++ended; });
  Type("Drill.txt", "thw quiet fox");
  Type("Drill.txt", "the quiet fox");
  EXPECT_EQ(ended, 2);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            PendingExercisesText(1, "file is not a database", historyPath_ + "-pending"));
  EXPECT_NEAR(session_.figures().accuracy, 100.0, 1e-9) << "the exercise itself is whole";
  EXPECT_EQ(session_.history().pendingCount(), 2);

  // The file is put right; the next start stores what waited, oldest first.
  ASSERT_EQ(::unlink(historyPath_.c_str()), 0);
  Session next;
  next.SetHistoryPath(historyPath_);
  next.StorePendingExercises();
  EXPECT_EQ(next.history().pendingCount(), 0);
  Status why = Status::Ok();
  HistoryStore* store = next.history().Store(why);
  ASSERT_NE(store, nullptr) << why.reason();
  ProgressData progress;
  ASSERT_TRUE(ReadProgress(*store, ExerciseFilter::All(), progress).ok());
  ASSERT_EQ(progress.points.size(), 2u);
  EXPECT_LT(progress.points[0].accuracy, progress.points[1].accuracy) << "the missed e first";
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(HistoryActionsTest, TheCourseFromHistoryHoldsBlocksForKeysMissedInEarlierExercises) {
  Type("Words.txt", "xebra jazz");     // z missed, in the first exercise
  Type("Drill.txt", "thw quiet fox");  // e missed
  Type("Drill.txt", "the quiet fox");  // nothing missed in the last one
  ScriptedHost host;
  const std::string path = folder_.File("history course");
  // The script needs its answer before the call. With no path queued the host returns nullopt, as
  // a user who cancels would.
  host.paths.push_back(path);
  const ActionOutcome outcome = session_.BuildCourseFromHistory(host);
  ASSERT_TRUE(outcome.written) << outcome.note;
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].offered, folder_.File("RorovExercise")) << "offered as any course";
  const std::string course = ReadBytes(path);
  // A tab, the key and a line end mark the block for that key.
  EXPECT_NE(course.find("\tz\n"), std::string::npos) << course;
  EXPECT_NE(course.find("\te\n"), std::string::npos) << course;

  const std::string single = folder_.File("single course");
  // The first path was used up by the course above, so the second question needs its own.
  host.paths.push_back(single);
  ASSERT_TRUE(session_.BuildCourse(host).written);
  EXPECT_EQ(ReadBytes(single).find("\tz\n"), std::string::npos)
      << "the last exercise alone missed no z";
}

TEST_F(HistoryActionsTest, PractisingStartsAnExerciseOfTheWeakKeysAndWords) {
  Type("Words.txt", "xebra jazz");
  Type("Drill.txt", "thw quiet fox");
  ASSERT_TRUE(session_.StartPractice());
  EXPECT_EQ(session_.exerciseName(), kPracticeName);
  const CTypingExercise& practice = session_.exercise();
  EXPECT_EQ(practice.startTime(), 0u) << "a fresh exercise, not yet started";
  std::string text;
  for (int i = 0; i < practice.sourceLines().GetLineCount(); ++i) {
    text += std::string(practice.sourceLines().LineView(i)) + "\n";
  }
  EXPECT_EQ(text.find('\t'), std::string::npos) << text;
  EXPECT_NE(text.find("z z z"), std::string::npos) << text;
  EXPECT_NE(text.find("zebra"), std::string::npos) << text;
  EXPECT_NE(text.find("the"), std::string::npos) << text;
}

TEST_F(HistoryActionsTest, NothingToPractiseKeepsTheExerciseAndSaysWhy) {
  // The exercise is only loaded, never typed, so the history has no weak key to offer and the
  // drill must stay in place.
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
  const Status status = session_.StartPractice();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.reason().find("nothing to practise"), std::string::npos) << status.reason();
  EXPECT_EQ(session_.exerciseName(), "Drill");
}

// "Export CSV..." asks before replacing a file, as the report and the course do, with No
// as the answer Enter gives; the next export is offered in the folder the last one went to.
TEST_F(HistoryActionsTest, ExportAsksBeforeReplacingAndOffersTheFolderJustUsed) {
  Type("Drill.txt", "thw quiet fox");
  folder_.MakeFolder("out");
  const std::string existing = folder_.Write("out/old.csv", "keep me");
  test_support::ScriptedHost host;
  host.paths = {existing, existing};
  host.answers = {false};  // No, then the same path again and Enter: No as well
  ActionOutcome outcome = session_.ExportHistory(host);
  EXPECT_FALSE(outcome.written);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0].kind, QuestionKind::kReplaceFile);
  EXPECT_FALSE(host.questions[0].defaultAnswer);
  EXPECT_EQ(ReadBytes(existing), "keep me");
  EXPECT_EQ(host.requests[1].offered, existing);

  host = {};
  host.paths = {existing};
  host.answers = {true};
  outcome = session_.ExportHistory(host);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.note, "History exported to " + existing + ".");
  EXPECT_NE(ReadBytes(existing), "keep me");

  host = {};
  session_.ExportHistory(host);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].offered, folder_.File("out/pellimore-history.csv"));
}

// Told to end at once (a signal, a logout), the program keeps the running exercise as an
// ended one; the time a Ctrl+N choice stood open over it is left out.
TEST_F(HistoryActionsTest, AnExerciseRunningWhenTheProgramMustEndIsKept) {
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
  for (const char key : std::string("the")) {
    clock_.Advance(250);
    session_.exercise().ProcessChar(static_cast<unsigned char>(key));
  }
  session_.BeginChoice();
  clock_.Advance(60'000);
  EXPECT_TRUE(session_.EndBeforeQuitting());
  EXPECT_EQ(session_.choice(), nullptr);
  const ProgressData progress = Progress();
  ASSERT_EQ(progress.points.size(), 1u);
  EXPECT_LT(session_.figures().timeForExercise, 2.0);
  // Nothing is running any more: a second call keeps nothing more.
  EXPECT_FALSE(session_.EndBeforeQuitting());
  EXPECT_EQ(Progress().points.size(), 1u);
}

// An exercise typed faster than a person types (a paste) is kept, marked, and is neither
// the personal best nor part of any key's figures.
TEST_F(HistoryActionsTest, APasteIsKeptButIsNoBestAndCountsInNoKey) {
  folder_.Write("Long.txt", "Long\n=\nthe quick brown fox jumps over the lazy dog\n");
  Type("Drill.txt", "thw quiet fox");  // by hand: e missed
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Long.txt")));
  for (const char key : std::string("xhe quick brown fox jumps over the lazy dog")) {
    session_.exercise().ProcessChar(static_cast<unsigned char>(key));  // all at one moment
  }
  session_.Stop();
  session_.ExerciseEnded();

  const ProgressData progress = Progress();
  ASSERT_EQ(progress.points.size(), 2u);
  EXPECT_TRUE(progress.points[0].typedByHand);
  EXPECT_FALSE(progress.points[1].typedByHand);
  EXPECT_EQ(progress.bestIndex, 0);
  EXPECT_EQ(progress.notTypedByHand, 1);
  Status why = Status::Ok();
  HistoryStore* store = session_.history().Store(why);
  ASSERT_NE(store, nullptr);
  auto keys = std::make_unique<CKeyStatistics>();
  ASSERT_TRUE(SumKeyFigures(*store, ExerciseFilter::All(), 0, kRecentExercises, *keys).ok());
  EXPECT_EQ(keys->m_records['t'].m_errors, 0);  // the paste's x for t is not counted
  EXPECT_EQ(keys->m_records['e'].m_errors, 1);
  EXPECT_EQ(keys->m_records['z'].m_correct, 0);
}

// The rule: timed presses less than 15 ms apart on average, over ten of them at least.
TEST(TypedByHand, MeanGapOverTenTimedPressesAtLeast) {
  const struct {
    const char* name;
    int correct;
    int untimed;
    int totalTime;
    bool byHand;
  } kCases[] = {
      {.name = "15 ms apart", .correct = 11, .untimed = 1, .totalTime = 150, .byHand = true},
      {.name = "just under 15 ms", .correct = 11, .untimed = 1, .totalTime = 149, .byHand = false},
      {.name = "all at once", .correct = 500, .untimed = 1, .totalTime = 0, .byHand = false},
      {.name = "too few to tell", .correct = 10, .untimed = 1, .totalTime = 0, .byHand = true},
      {.name = "nothing right", .correct = 0, .untimed = 0, .totalTime = 0, .byHand = true},
  };
  for (const auto& c : kCases) {
    auto keys = std::make_unique<CKeyStatistics>();
    keys->m_records['a'].m_correct = c.correct;
    keys->m_records['a'].m_untimed = c.untimed;
    keys->m_records['a'].m_totalTime = c.totalTime;
    EXPECT_EQ(TypedByHand(*keys), c.byHand) << c.name;
  }
}

}  // namespace
}  // namespace pellimore

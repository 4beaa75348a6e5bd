// Practice rounds and timed tests as the program's flow runs them: a round is drawn for the
// layout in use, typed, learnt from and stored; a new run rebuilds practice from the history;
// a test counts down from its first key and ends when its time is up, at that very
// millisecond, whenever the program notices.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "history/Progress.h"
#include "keyboard/GuideDrawing.h"
#include "keyboard/KeyboardsFile.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "practice/GuideTints.h"
#include "session/Session.h"
#include "tests/practice/TestLanguage.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Translation.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

// Drives a whole Session under a clock moved by hand and checks what each finished exercise leaves
// in the history and in practice. Keys go in two ways: TypeRound feeds the exercise directly,
// while TypeTestKey goes through Session::Type, which also notices that a test's time is up.
// Either way the test calls ExerciseEnded itself before it reads a report or an outcome, except
// where Stop ends the exercise. Stored reads the entries back through the session's own store. A
// second Session put through Prepare stands for the next run: it has the history path in common
// with the first but none of its memory.
class PracticeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so TearDown must replace it before the fixture is
    // destroyed.
    SetMessageBoxHandler(
        [this](const std::string&, const std::string& text) { messages_.push_back(text); });
    Prepare(session_);
  }
  void TearDown() override { SetMessageBoxHandler({}); }

  // Sets up any Session alike, so that a later run differs from the first by its history alone.
  // The fixed seed makes the drawn rounds repeatable. A failed ASSERT here leaves this helper but
  // not the test that called it.
  void Prepare(Session& session) {
    session.SetUserName("Ada");
    session.SetHistoryPath(historyPath_);
    session.SetPracticeSeed(42);
    ASSERT_TRUE(session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt"));
    session.practice().SetLanguages({test_support::SmallEnglish()});
  }

  // Types the text of the exercise as it stands, `ms` a key, missing every `missEvery`th
  // letter once (0: none), and ends it.
  void TypeRound(Session& session, Tick ms, int missEvery = 0) {
    CTypingExercise& exercise = session.exercise();
    // Counts letters, not spaces, and starts again at 0 with each call. With missEvery 30 the
    // 30th, 60th and 90th letters are missed, so a round of fewer than 30 letters has no miss.
    int letters = 0;
    while (!exercise.finished()) {
      const int next = session.nextCharacter();
      ASSERT_GE(next, 0);
      if (next != ' ' && missEvery > 0 && ++letters % missEvery == 0) {
        // A miss costs time as well: the wrong key comes after `ms`, is erased at the same moment,
        // and the right key follows after another `ms`. At 200 ms a key, a missed letter is done
        // 400 ms after the one before it.
        clock_.Advance(ms);
        exercise.ProcessChar('#');
        exercise.ProcessChar(kBackspace);
      }
      clock_.Advance(ms);
      exercise.ProcessChar(next);
    }
    // Keys given to the exercise directly do not pass through the session, so it must be told of
    // the end before the round is learnt from and stored.
    session.ExerciseEnded();
  }

  std::vector<HistoryEntry> Stored(Session& session) {
    std::vector<HistoryEntry> entries;
    Status why = Status::Ok();
    HistoryStore* store = session.history().Store(why);
    EXPECT_NE(store, nullptr) << why.reason();
    // EXPECT does not return, and ASSERT cannot be used in a function that returns a value, so a
    // null store is guarded against here and gives an empty list.
    if (store != nullptr) {
      EXPECT_TRUE(store
                      ->ForEachEntry(ExerciseFilter::All(),
                                     [&](const HistoryEntry& entry) { entries.push_back(entry); })
                      .ok());
    }
    return entries;
  }

  // The order of the fields matters: historyPath_ is built from folder_, and session_, declared
  // after the folder and the clock, is destroyed before them.
  ScratchFolder folder_;
  std::string historyPath_ = folder_.File("data/pellimore/history.sqlite");
  // The first number is the tick in milliseconds, which Advance and Set move; the second is the
  // time of day in seconds.
  ManualClock clock_{1000, 1'800'000'000};
  Session session_;
  std::vector<std::string> messages_;
};

TEST_F(PracticeSessionTest, ARoundIsTypedLearntFromStoredAndRebuiltInTheNextRun) {
  // This round is never typed, and the loop below starts another over it. That makes 41 rounds
  // started and 40 stored: a round without a key leaves no entry.
  ASSERT_TRUE(session_.StartPracticeRound());
  EXPECT_EQ(session_.exerciseKind(), ExerciseKind::kPracticeRound);
  EXPECT_EQ(session_.exerciseName(), "Practice: US QWERTY");
  // Read again after the 40 rounds, so the test relies on the same state object being kept from
  // round to round.
  const PracticeState* state = session_.practice().state();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->lettersInPlay(), kFirstLetters);
  const int focus = session_.practice().Focus();
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(session_.StartPracticeRound());
    // 200 ms a key is 300 characters a minute, or 60 words at five characters each, less a little
    // for the misses.
    TypeRound(session_, 200, 30);
  }
  ASSERT_TRUE(session_.practice().lastRound().has_value());
  const RoundReport& report = *session_.practice().lastRound();
  EXPECT_GT(report.wordsPerMinute, 0.0);
  EXPECT_LT(report.accuracy, 100.0);
  EXPECT_GT(state->lettersInPlay(), kFirstLetters) << "200 ms a key is past 35 words a minute";
  EXPECT_NE(session_.practice().Focus(), focus);

  const std::vector<HistoryEntry> entries = Stored(session_);
  ASSERT_EQ(entries.size(), 40u);
  EXPECT_EQ(entries.back().kind, kPracticeKind);
  EXPECT_EQ(entries.back().exerciseName, "Practice: US QWERTY");

  // The next run knows what this one learnt, from the history alone.
  Session next;
  Prepare(next);
  ASSERT_TRUE(next.StartPracticeRound());
  const PracticeState* rebuilt = next.practice().state();
  ASSERT_NE(rebuilt, nullptr);
  // `state` still belongs to session_, which stays alive beside `next`, so the learnt and the
  // rebuilt figures can be compared side by side.
  EXPECT_EQ(rebuilt->lettersInPlay(), state->lettersInPlay());
  for (const unsigned char letter : state->LettersInPlay()) {
    // The smoothed times may differ by rounding; the error rates must agree exactly.
    EXPECT_NEAR(rebuilt->stats(letter).smoothedMilliseconds(),
                state->stats(letter).smoothedMilliseconds(), 1e-6);
    EXPECT_EQ(rebuilt->stats(letter).ErrorRate(), state->stats(letter).ErrorRate());
  }

  // A history deleted starts practice over.
  std::remove(historyPath_.c_str());
  Session fresh;
  Prepare(fresh);
  ASSERT_TRUE(fresh.StartPracticeRound());
  EXPECT_EQ(fresh.practice().state()->lettersInPlay(), kFirstLetters);
}

TEST_F(PracticeSessionTest, TheWeakKeysPracticePinsTheWeakestLetterInPlay) {
  // A round is started first because the letters in play are read from the practice state it sets
  // up.
  ASSERT_TRUE(session_.StartPracticeRound());
  const std::vector<unsigned char> inPlay = session_.practice().state()->LettersInPlay();
  const unsigned char weak = inPlay[3];
  // An exercise of that letter, missed again and again.
  folder_.Write("Drill.txt", std::string("Drill\n=\n") + std::string(20, static_cast<char>(weak)));
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
  for (int i = 0; i < 20; ++i) {
    clock_.Advance(300);
    // Even turns are wrong and odd ones right, with no Backspace between them: ten misses in
    // twenty presses, enough to make this letter the weakest.
    session_.exercise().ProcessChar(i % 2 == 0 ? '#' : weak);
  }
  session_.ExerciseEnded();
  ASSERT_TRUE(session_.StartWeakKeysPractice());
  EXPECT_EQ(session_.practice().pinned(), weak);
  EXPECT_EQ(session_.practice().Focus(), weak);
  EXPECT_EQ(session_.exerciseKind(), ExerciseKind::kPracticeRound);
}

TEST_F(PracticeSessionTest, WithoutALanguageThereIsNothingToPractiseAndNothingChanges) {
  session_.practice().SetLanguages({});
  folder_.Write("Drill.txt", "Drill\n=\nabc\n");
  // An exercise is loaded beforehand so that the refused round has something to leave in place;
  // its name is checked after the refusal.
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
  const Status status = session_.StartPracticeRound();
  EXPECT_FALSE(status);
  EXPECT_NE(status.reason().find("nothing to practise"), std::string::npos) << status.reason();
  EXPECT_EQ(session_.exerciseName(), "Drill");
  EXPECT_FALSE(session_.StartTimedTest({}));
}

// A key as a front end hands it on: true when it was typed.
bool TypeTestKey(Session& session, int key) {
  // Once a test's time is up Type reports kNothing, which is what ends the typing loop in
  // takeTest.
  return session.Type(key).change != TypedKey::Change::kNothing;
}

struct ClockCase {
  const char* name;
  Tick lastKeyAfter;  // ms after the first key
  bool typed;
};

TEST_F(PracticeSessionTest, ATimedTestEndsAtZeroExactlyAndKeysAfterItChangeNothing) {
  // The limit is exclusive: of 15'000 ms, a key at 14'999 still counts and one at 15'000 does not.
  const ClockCase kCases[] = {
      {"a millisecond before zero", 14'999, true},
      {"at zero", 15'000, false},
      {"long after zero", 40'000, false},
  };
  for (const ClockCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(session_.StartTimedTest({.seconds = 15, .text = TestText::kCommon200}));
    EXPECT_EQ(session_.exerciseKind(), ExerciseKind::kTimedTest);
    EXPECT_EQ(session_.exerciseName(), "Test: 15 s, 200 common words, English");
    // The clock does not run before the first key.
    clock_.Advance(5000);
    EXPECT_EQ(session_.TestTimeLeft(), 15'000u);
    ASSERT_TRUE(TypeTestKey(session_, session_.nextCharacter()));
    // The countdown is measured from the first key, so the times below are worked out from this
    // tick and not from when the test was started.
    const Tick start = session_.exercise().startTime();
    clock_.Advance(6000);
    EXPECT_EQ(session_.TestTimeLeft(), 9'000u);
    ASSERT_TRUE(TypeTestKey(session_, session_.nextCharacter()));
    // Set takes an absolute tick, so the 6000 ms already gone are not added again.
    clock_.Set(start + c.lastKeyAfter);
    const std::string typedBefore = session_.exercise().typedLines().GetLine(0);
    const std::size_t pressesBefore = session_.exercise().presses().size();
    EXPECT_EQ(TypeTestKey(session_, session_.nextCharacter()), c.typed);
    if (c.typed) {
      EXPECT_FALSE(session_.exercise().finished());
      EXPECT_EQ(session_.TestTimeLeft(), 1u);
      // The front end's tick at zero ends it.
      clock_.Advance(1);
      // No key comes at zero in this case, so the test ends through TestTimeUp. In the other two
      // cases the refused key itself ends it.
      EXPECT_TRUE(session_.TestTimeUp());
    } else {
      EXPECT_EQ(session_.exercise().typedLines().GetLine(0), typedBefore);
      EXPECT_EQ(session_.exercise().presses().size(), pressesBefore);
    }
    EXPECT_TRUE(session_.exercise().finished());
    // The end is the tick at which the time ran out, not the one at which it was noticed: a key at
    // 40'000 still gives start + 15'000.
    EXPECT_EQ(session_.exercise().endTime(), start + 15'000);
    EXPECT_EQ(session_.TestTimeLeft(), 0u);
    session_.ExerciseEnded();
    ASSERT_TRUE(session_.practice().testOutcome().has_value());
    const TestResult& result = session_.practice().testOutcome()->result;
    // Two or three characters in a quarter of a minute, five to a word.
    const double typed = c.typed ? 3.0 : 2.0;
    EXPECT_NEAR(result.rawWordsPerMinute, typed / 5.0 / 0.25, 1e-9);
    EXPECT_EQ(result.accuracy, 100.0);
  }
}

TEST_F(PracticeSessionTest, ATestIsStoredWithItsKindAndBeatsOnlyABestOfTheSameKind) {
  const auto takeTest = [&](int seconds, Tick ms) {
    ASSERT_TRUE(session_.StartTimedTest({.seconds = seconds, .text = TestText::kCommon1000}));
    // The clock moves after each key, so the first key falls at 0. With 200 ms and 15 s the keys
    // fall at 0, 200 and so on to 14'800, which makes 75; the one at 15'000 is refused and ends
    // the loop.
    while (TypeTestKey(session_, session_.nextCharacter())) {
      clock_.Advance(ms);
    }
    session_.ExerciseEnded();
  };
  takeTest(15, 200);
  ASSERT_TRUE(session_.practice().testOutcome().has_value());
  EXPECT_TRUE(session_.practice().testOutcome()->personalBest) << "the first of its kind";
  const double first = session_.practice().testOutcome()->result.netWordsPerMinute;
  EXPECT_NEAR(first, 60.0, 1.0);  // 5 keys a second, 5 to a word
  // 60 keys in 15 s are 48 words a minute, below the 60 of the first test, which therefore stays
  // the best to compare with.
  takeTest(15, 250);
  EXPECT_FALSE(session_.practice().testOutcome()->personalBest);
  ASSERT_TRUE(session_.practice().testOutcome()->bestBefore.has_value());
  EXPECT_EQ(session_.practice().testOutcome()->bestBefore->netWordsPerMinute, first);
  // Also 48 words a minute, 120 keys in half a minute, yet a best: tests of 30 s are not compared
  // with those of 15 s.
  takeTest(30, 250);
  EXPECT_TRUE(session_.practice().testOutcome()->personalBest) << "another kind";
  // 100 keys in 15 s are 80 words a minute, which beats the 60.
  takeTest(15, 150);
  EXPECT_TRUE(session_.practice().testOutcome()->personalBest);

  const std::vector<HistoryEntry> entries = Stored(session_);
  ASSERT_EQ(entries.size(), 4u);
  for (const HistoryEntry& entry : entries) {
    EXPECT_EQ(entry.kind, kTestKind);
    // Each ran its whole time: done, though most of its text was left.
    EXPECT_EQ(entry.completion, std::optional<double>(1.0));
  }
}

// A test stopped before its time is up ended early, by the share of its time that ran.
TEST_F(PracticeSessionTest, ATestStoppedBeforeItsTimeEndedEarly) {
  ASSERT_TRUE(session_.StartTimedTest({.seconds = 15, .text = TestText::kCommon200}));
  for (int key = 0; key < 25; ++key) {
    TypeTestKey(session_, session_.nextCharacter());
    // Moving the clock after the last key too puts the stop at 25 x 200 = 5000 ms from the first
    // key, a third of the 15 s.
    clock_.Advance(200);
  }
  // Stop ends the test and stores it, so no ExerciseEnded follows.
  ASSERT_TRUE(session_.Stop());
  const std::vector<HistoryEntry> entries = Stored(session_);
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_TRUE(entries[0].completion.has_value());
  EXPECT_NEAR(*entries[0].completion, 5.0 / 15.0, 1e-9);
  EXPECT_TRUE(EndedEarly(entries[0].completion));
}

TEST_F(PracticeSessionTest, EachProfileHasItsOwnHistoryAndPracticeAndTheDefaultKeepsTodays) {
  // Today's history, kept before there were profiles.
  folder_.Write("Drill.txt", "Drill\n=\nthe fox\n");
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
  TypeRound(session_, 200);
  // With no profile chosen yet, the user name given in Prepare is the profile.
  EXPECT_EQ(session_.profile(), "Ada");
  EXPECT_EQ(session_.Profiles(), std::vector<std::string>{"Ada"});

  ASSERT_TRUE(session_.UseProfile("Ben"));
  EXPECT_EQ(session_.profile(), "Ben");
  EXPECT_TRUE(Stored(session_).empty());
  for (int round = 0; round < 30; ++round) {
    ASSERT_TRUE(session_.StartPracticeRound());
    // 150 ms a key without a miss is 80 words a minute, fast enough to bring new letters into
    // play.
    TypeRound(session_, 150);
  }
  const int bensLetters = session_.practice().state()->lettersInPlay();
  EXPECT_GT(bensLetters, kFirstLetters);
  ASSERT_EQ(Stored(session_).size(), 30u);
  // The entries carry the profile's name, although Prepare set the user name to Ada.
  EXPECT_EQ(Stored(session_).front().userName, "Ben");
  EXPECT_EQ(session_.Profiles(), (std::vector<std::string>{"Ada", "Ben"}));

  // Back to the default: its history is the one it always had, and practice starts there.
  ASSERT_TRUE(session_.UseProfile("Ada"));
  const std::vector<HistoryEntry> adas = Stored(session_);
  ASSERT_EQ(adas.size(), 1u);
  EXPECT_EQ(adas.front().exerciseName, "Drill");
  ASSERT_TRUE(session_.StartPracticeRound());
  // Ben's letters have not carried over, and Ada's single short drill has not earned her any new
  // ones.
  EXPECT_EQ(session_.practice().state()->lettersInPlay(), kFirstLetters);

  // A name that cannot be a profile's changes nothing.
  EXPECT_FALSE(session_.UseProfile(""));
  EXPECT_EQ(session_.profile(), "Ada");

  // Another run as Ben finds his practice.
  Session next;
  Prepare(next);
  // Prepare leaves the new session as Ada, so the profile must be changed before the round starts
  // for Ben's history to be the one read.
  ASSERT_TRUE(next.UseProfile("Ben"));
  ASSERT_TRUE(next.StartPracticeRound());
  EXPECT_EQ(next.practice().state()->lettersInPlay(), bensLetters);
}

TEST_F(PracticeSessionTest, TheChoiceListsPracticeAndTheTestsFirstAndStartsThemOnTheLayoutPicked) {
  ChoiceModel& choice = session_.BeginChoice();
  const std::vector<ExerciseEntry>& entries = choice.entries();
  // One practice entry and six timed tests come before any exercise files, so positions 0 to 6 do
  // not depend on which files are found.
  ASSERT_GE(entries.size(), 7u);
  EXPECT_EQ(entries[0].name, "Practice");
  EXPECT_EQ(entries[1].name, "Timed test: 15 s, 200 common words");
  EXPECT_EQ(entries[6].name, "Timed test: 60 s, prose");
  choice.Select(0);
  EXPECT_TRUE(choice.startAllowed());
  EXPECT_NE(choice.info().description.find("Practice that follows you"), std::string::npos);
  choice.PickLayoutNamed("Colemak");
  ASSERT_TRUE(session_.StartChosen());
  // Starting ends the choice, so the `choice` reference must not be used from here on; the next
  // one comes from a new BeginChoice.
  EXPECT_EQ(session_.choice(), nullptr);
  EXPECT_EQ(session_.exerciseKind(), ExerciseKind::kPracticeRound);
  EXPECT_EQ(session_.exerciseName(), "Practice: Colemak");
  EXPECT_EQ(session_.exerciseTitle(), "Practice: Colemak - Pellimore");
  EXPECT_EQ(session_.practice().layoutName(), "Colemak");
  {
    // Titled in the learner's language; the history knows it by its English name.
    const test_support::Translated german(test_support::kGermanLocale, "de");
    ASSERT_TRUE(session_.StartPracticeRound());
    EXPECT_EQ(session_.exerciseTitle(), "Übungsmodus: Colemak - Pellimore");
    EXPECT_EQ(session_.exerciseName(), "Practice: Colemak");
  }

  // Position 4 is the fourth timed test, the one of 120 s.
  session_.BeginChoice().Select(4);
  ASSERT_TRUE(session_.StartChosen());
  EXPECT_EQ(session_.exerciseKind(), ExerciseKind::kTimedTest);
  ASSERT_TRUE(session_.practice().test().has_value());
  EXPECT_EQ(session_.practice().test()->seconds, 120);
  // No key has been typed yet, so the whole 120 s are left.
  EXPECT_EQ(session_.TestTimeLeft(), 120'000u);

  // Without languages the list is the files alone.
  session_.practice().SetLanguages({});
  const std::vector<ExerciseEntry>& files = session_.BeginChoice().entries();
  // The list may be empty, so that is asked before its first entry is looked at.
  EXPECT_TRUE(files.empty() || files[0].name != "Practice");
  session_.CancelChoice();
}

TEST_F(PracticeSessionTest, TheChoiceOffersTheLearnersAndStartTypesAsTheOnePicked) {
  // Using a profile once puts it on the list; going back to Ada afterwards makes her the one
  // preselected.
  ASSERT_TRUE(session_.UseProfile("Ben"));
  ASSERT_TRUE(session_.UseProfile("Ada"));
  ChoiceModel& choice = session_.BeginChoice();
  EXPECT_EQ(choice.profiles(), (std::vector<std::string>{"Ada", "Ben"}));
  EXPECT_EQ(choice.profile(), "Ada");
  choice.StepProfile(1);
  EXPECT_EQ(choice.profile(), "Ben");
  // A step past the end stops at the last name. Wrapping round would have landed on Ada: from
  // position 1, five steps on in a list of two.
  choice.StepProfile(5);
  EXPECT_EQ(choice.profile(), "Ben");
  choice.Select(0);
  ASSERT_TRUE(session_.StartChosen());
  EXPECT_EQ(session_.profile(), "Ben");

  // A new name makes a new learner.
  ChoiceModel& next = session_.BeginChoice();
  // The name is not on the list yet; it joins the session's profiles once the exercise is started
  // with it.
  next.PickProfile("Cleo");
  next.Select(0);
  ASSERT_TRUE(session_.StartChosen());
  EXPECT_EQ(session_.profile(), "Cleo");
  EXPECT_EQ(session_.Profiles(), (std::vector<std::string>{"Ada", "Ben", "Cleo"}));
}

// The index of the key that types `ch` without Shift or AltGr, or -1.
int KeyOf(const GuideKeyboard& keyboard, unsigned char ch) {
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const KeySymbol& plain = keyboard.m_keys[i].levels[static_cast<std::size_t>(Level::kPlain)];
    // A dead key waits for the next key instead of typing its character, so it does not count as
    // the key of that character.
    if (plain.present && !plain.dead && plain.ch == ch) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TEST_F(PracticeSessionTest, TheGuideColoursTheLettersOfARoundByHowWellTheyAreKnown) {
  // Prepare loads layouts but no keyboards, and the guide needs a keyboard to have keys to tint.
  ReadKeyboardsFile(std::string(PELLIMORE_SOURCE_DIR) + "/data", session_.keyboards());
  ASSERT_TRUE(session_.StartPracticeRound());
  const GuideKeyboard keyboard = session_.guideKeyboard();
  ASSERT_FALSE(keyboard.m_keys.empty());
  const int e = KeyOf(keyboard, 'e');
  const int z = KeyOf(keyboard, 'z');
  const int one = KeyOf(keyboard, '1');
  // KeyOf gives -1 for a character not found, which the casts below would turn into a huge index,
  // so the test must stop here.
  ASSERT_GE(e, 0);
  ASSERT_GE(z, 0);
  ASSERT_GE(one, 0);
  std::vector<Colour> tints = session_.guideTints();
  // Tints and keys run in the same order, one tint to a key, so an index from KeyOf serves for
  // both.
  ASSERT_EQ(tints.size(), keyboard.m_keys.size());
  EXPECT_EQ(tints[static_cast<std::size_t>(e)], kWeakTint) << "in play, never typed";
  EXPECT_EQ(tints[static_cast<std::size_t>(z)], kLockedTint);
  // A digit is no letter to be learnt, so its key keeps the pale colour of its finger.
  EXPECT_EQ(tints[static_cast<std::size_t>(one)],
            PaleFingerColour(keyboard.m_keys[static_cast<std::size_t>(one)].finger));
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(session_.StartPracticeRound());
    TypeRound(session_, 150);
  }
  // The tints are read with a new round under way, after five rounds typed at 80 words a minute
  // without a miss.
  ASSERT_TRUE(session_.StartPracticeRound());
  tints = session_.guideTints();
  EXPECT_EQ(tints[static_cast<std::size_t>(e)], kMasteredTint);

  folder_.Write("Drill.txt", "Drill\n=\nabc\n");
  ASSERT_TRUE(session_.LoadExercise(folder_.File("Drill.txt")));
  // An ordinary exercise has no tints at all: the list is empty rather than filled with finger
  // colours.
  EXPECT_TRUE(session_.guideTints().empty());
}

}  // namespace
}  // namespace pellimore

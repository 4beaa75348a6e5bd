#include "session/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "choice/ChoiceTexts.h"
#include "history/SqliteHistory.h"
#include "platform/ManualClock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

// A session on a folder of two exercises and the bundled layouts, as start-up leaves it.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.MakeFolder("exercises");
    folder_.Write("exercises/First.txt", "One\n=\nab\ncd\n");
    folder_.Write("exercises/Second.txt", "Two\n=\nxyz\n");
    session_.SetExercisesFolder(folder_.File("exercises"));
    // A history of the test's own: what other tests stored must not lead its choices on.
    session_.SetHistoryPath(folder_.File("data/history.sqlite"));
    ASSERT_TRUE(session_.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt"));
    ASSERT_GE(session_.layouts().m_count, 3);
  }

  // Chooses entry `index` with layout `layout` and presses Start.
  void Start(int index, int layout = 0) {
    // The reference is good only until StartChosen succeeds, which ends the choice and its model.
    ChoiceModel& choice = session_.BeginChoice();
    choice.Select(index);
    choice.PickLayout(layout);
    ASSERT_TRUE(session_.StartChosen());
  }

  void Type(const std::string& keys, Tick apart) {
    for (char key : keys) {
      clock_.Advance(apart);
      session_.Type(static_cast<unsigned char>(key));
    }
  }

  // Begins above 0, because an m_startTime of 0 marks an exercise that has not been started.
  ManualClock clock_{5000};
  ScratchFolder folder_;
  Session session_;
};

TEST_F(SessionTest, StartLoadsAFreshExerciseNamedAsListedWithThePickedLayout) {
  Start(1, 2);
  EXPECT_EQ(session_.choice(), nullptr);
  EXPECT_EQ(session_.exerciseName(), "Second");
  EXPECT_EQ(session_.exercisePath(), folder_.File("exercises/Second.txt"));
  EXPECT_EQ(session_.exercise().sourceLines().LineView(0), "xyz");
  EXPECT_EQ(session_.layouts().m_current, 2);
  EXPECT_EQ(session_.layoutInUse(), &session_.layouts().m_entries[2]);

  Type("xq", 100);
  Start(0);
  EXPECT_EQ(session_.exercise().keyStats().m_errorCount, 0);
  EXPECT_EQ(session_.exercise().startTime(), 0u);
}

// The layout chosen last is not carried into the next choice: each one opens at the first
// layout, so that Ctrl+N and Start never switch a typist's layout behind their back.
TEST_F(SessionTest, EveryChoiceOpensAtTheFirstLayout) {
  Start(0, 2);
  ChoiceModel& again = session_.BeginChoice();
  EXPECT_EQ(again.layout(), 0);
  EXPECT_EQ(again.selected(), 0);
  again.Select(1);
  ASSERT_TRUE(session_.StartChosen());
  EXPECT_EQ(session_.layouts().m_current, 0);
}

// `pellimore FILE --layout NAME`: the file is selected in the first choice and stays listed
// in later ones, and the named layout is picked in every choice.
TEST_F(SessionTest, TheCommandLinesOfferShapesEveryChoiceOfTheRun) {
  struct Case {
    const char* name;
    std::string path;
    int selectedFirst;
    std::string listedName;
  };
  const std::string own = folder_.Write("Own drill.txt", "Mine\n=\nqq\n");
  const Case kCases[] = {
      {.name = "Listed",
       .path = folder_.File("exercises/Second.txt"),
       .selectedFirst = 1,
       .listedName = "Second"},
      {.name = "NotListed", .path = own, .selectedFirst = 2, .listedName = "Own drill"},
  };
  const std::string layout = session_.layouts().m_entries[2].m_name;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.SetExercisesFolder(folder_.File("exercises"));
    session.layouts() = session_.layouts();
    ASSERT_TRUE(session.OfferFromCommandLine(c.path, layout));

    ChoiceModel& first = session.BeginChoice();
    EXPECT_EQ(first.selected(), c.selectedFirst);
    EXPECT_EQ(first.entries()[static_cast<std::size_t>(c.selectedFirst)].name, c.listedName);
    EXPECT_EQ(first.layout(), 2);
    // Starting ends the choice and its model with it.
    const std::size_t listed = first.entries().size();
    ASSERT_TRUE(session.StartChosen());
    EXPECT_EQ(session.exerciseName(), c.listedName);
    EXPECT_EQ(session.layouts().m_current, 2);

    ChoiceModel& again = session.BeginChoice();
    EXPECT_EQ(again.selected(), c.selectedFirst);
    EXPECT_EQ(again.entries().size(), listed);
    EXPECT_EQ(again.layout(), 2);
  }
}

// After Ctrl+N the choice opens at the exercise just typed, so that Enter types it again.
TEST_F(SessionTest, ANewChoiceOpensAtTheExerciseJustTyped) {
  EXPECT_EQ(session_.BeginChoice().selected(), 0);
  session_.CancelChoice();
  Start(1);
  EXPECT_EQ(session_.BeginChoice().selected(), 1);
  EXPECT_EQ(session_.choice()->selectedEntry()->name, "Second");
}

// A course goes on: after an exercise typed to its end a new choice opens at the next one;
// after one that ended early, or that Ctrl+N leaves while it runs, at the same one again.
TEST(SessionChoice, OpensAtTheNextExerciseOrTheSameAgainAsTheLastEnded) {
  struct Case {
    const char* name;
    int started;       // -1: none this run
    const char* keys;  // typed into it
    bool stop;         // then Stop, as the button, closing or Ctrl+E
    int expected;
  };
  const Case cases[] = {
      {"typed to its end", 0, "aaa", false, 1},
      {"typed to its end, wrongly", 0, "axa", false, 1},
      {"Escape part way", 0, "a\x1b", false, 0},
      {"Escape as the first key", 0, "\x1b", false, 0},
      {"Stop part way", 1, "b", true, 1},
      {"Ctrl+N while it runs", 1, "b", false, 1},
      {"Ctrl+N before a key", 2, "", false, 2},
      {"the last of the list typed to its end", 2, "ccc", false, 2},
      {"the first choice of a run", -1, "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock(5000);
    ScratchFolder folder;
    folder.MakeFolder("exercises");
    folder.Write("exercises/01 Home.txt", "One\n=\naaa\n");
    folder.Write("exercises/02 Top.txt", "Two\n=\nbbb\n");
    folder.Write("exercises/03 Bottom.txt", "Three\n=\nccc\n");
    Session session;
    session.SetExercisesFolder(folder.File("exercises"));
    session.SetHistoryPath(folder.File("data/history.sqlite"));
    if (c.started >= 0) {
      session.BeginChoice().Select(c.started);
      ASSERT_TRUE(session.StartChosen());
      for (const char* key = c.keys; *key != '\0'; ++key) {
        clock.Advance(300);
        session.Type(static_cast<unsigned char>(*key));
      }
      if (c.stop) {
        EXPECT_TRUE(session.Stop());
      }
    }
    EXPECT_EQ(session.BeginChoice().selected(), c.expected);
  }
}

// The first choice of a run leads on from the listed exercise ended last in the history, as
// it ended: typed to its end (or before completion was kept), the next; ended early, again.
TEST(SessionChoice, TheFirstChoiceOfARunLeadsOnFromTheHistory) {
  struct Ended {
    const char* name;
    std::optional<double> completion;
  };
  struct Case {
    const char* name;
    std::vector<Ended> ended;
    int expected;
  };
  const Case cases[] = {
      {"a first start", {}, 0},
      {"after the first", {{"01 Home", 1.0}}, 1},
      {"the last ended counts", {{"02 Top", 1.0}, {"01 Home", 1.0}}, 1},
      {"the last ended early", {{"01 Home", 1.0}, {"02 Top", 0.4}}, 1},
      {"ended early before, to its end since", {{"02 Top", 0.4}, {"02 Top", 1.0}}, 2},
      {"ended before completion was kept", {{"01 Home", std::nullopt}}, 1},
      // Practice, or an exercise no longer listed, is passed over for the one before it.
      {"practice after", {{"01 Home", 1.0}, {"Practice: US QWERTY", 0.5}}, 1},
      {"only practice", {{"Practice: US QWERTY", 1.0}}, 0},
      {"the end of the course", {{"03 Bottom", 1.0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.MakeFolder("exercises");
    folder.Write("exercises/01 Home.txt", "One\n=\naaa\n");
    folder.Write("exercises/02 Top.txt", "Two\n=\nbbb\n");
    folder.Write("exercises/03 Bottom.txt", "Three\n=\nccc\n");
    const std::string path = folder.File("data/history.sqlite");
    {
      SqliteHistory store;
      ASSERT_TRUE(store.Open(path).ok());
      const auto keys = std::make_unique<CKeyStatistics>();
      for (const Ended& ended : c.ended) {
        HistoryEntry entry;
        entry.exerciseName = ended.name;
        entry.completion = ended.completion;
        ASSERT_TRUE(store.Add(entry, *keys).ok());
      }
    }
    Session session;
    session.SetExercisesFolder(folder.File("exercises"));
    session.SetHistoryPath(path);
    EXPECT_EQ(session.BeginChoice().selected(), c.expected);
    // With the history off nothing of it leads on.
    Session off;
    off.SetExercisesFolder(folder.File("exercises"));
    off.SetHistoryPath(path);
    off.settings().history = false;
    EXPECT_EQ(off.BeginChoice().selected(), 0);
  }
}

// Both front ends take --layout through the session: a name in another case picks the one
// layout it can mean.
TEST_F(SessionTest, ALayoutNamedInAnotherCaseIsPickedInTheChoice) {
  std::string name = session_.layouts().m_entries[2].m_name;
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char above 0x7F can have.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // If the name had no capitals, lowering it would change nothing and the test would prove
  // nothing.
  ASSERT_NE(name, session_.layouts().m_entries[2].m_name);
  ASSERT_TRUE(session_.OfferFromCommandLine({}, name));
  EXPECT_EQ(session_.BeginChoice().layout(), 2);
}

TEST_F(SessionTest, ALayoutThatFingersTxtLacksIsRefusedAndChangesNothing) {
  const Status refused = session_.OfferFromCommandLine(folder_.File("exercises/First.txt"),
                                                       std::string("No Such Layout"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.reason().rfind("fingers.txt has no keyboard layout 'No Such Layout'; ", 0), 0u);
  ChoiceModel& choice = session_.BeginChoice();
  EXPECT_EQ(choice.selected(), 0);
  EXPECT_EQ(choice.layout(), 0);
}

TEST_F(SessionTest, CancelKeepsTheExerciseItsNameAndTheLayoutInUse) {
  Start(0, 1);
  Type("ab", 100);
  ChoiceModel& choice = session_.BeginChoice();
  choice.Select(1);
  choice.PickLayout(2);
  session_.CancelChoice();
  EXPECT_EQ(session_.choice(), nullptr);
  EXPECT_EQ(session_.exerciseName(), "First");
  EXPECT_EQ(session_.exercise().column(), 0);
  EXPECT_EQ(session_.exercise().line(), 1);
  EXPECT_EQ(session_.layouts().m_current, 1);
}

TEST_F(SessionTest, NoLayoutPickedKeepsTheLayoutInUse) {
  Start(0, 1);
  ChoiceModel& choice = session_.BeginChoice();
  choice.Select(1);
  // No layout has this name, so the choice ends up with none picked. Start must then keep layout 1
  // and not fall back to the first.
  choice.PickLayoutNamed("Klingon");
  ASSERT_TRUE(session_.StartChosen());
  EXPECT_EQ(session_.layouts().m_current, 1);
}

// An exercise gone between its selection and Start: the choice stays open and shows why,
// and nothing of the exercise on screen changes.
TEST_F(SessionTest, StartOnAnExerciseThatCannotBeLoadedKeepsTheChoiceOpen) {
  const struct {
    const char* name;
    const char* replacement;  // written in place of the file; null removes it
    const char* reason;
    const char* prefix;
  } kCases[] = {
      {.name = "removed",
       .replacement = nullptr,
       .reason = "No such file",
       .prefix = kExerciseNotRead},
      {.name = "no separator",
       .replacement = "only a description\n",
       .reason = "no separator line",
       .prefix = "This exercise cannot be started: "},
      {.name = "nothing to type",
       .replacement = "only a description\n=====\n\n\r\n",
       .reason = "nothing to type",
       .prefix = "This exercise cannot be started: "},
  };
  for (const auto& c : kCases) {
    folder_.Write("exercises/Second.txt", "Two\n=\nxyz\n");
    Start(0);
    ChoiceModel& choice = session_.BeginChoice();
    choice.Select(1);
    if (c.replacement == nullptr) {
      std::filesystem::remove(folder_.File("exercises/Second.txt"));
    } else {
      folder_.Write("exercises/Second.txt", c.replacement);
    }
    const Status started = session_.StartChosen();
    EXPECT_FALSE(started) << c.name;
    EXPECT_TRUE(started.reason().starts_with(c.prefix)) << started.reason();
    EXPECT_NE(started.reason().find(c.reason), std::string::npos) << started.reason();
    ASSERT_EQ(session_.choice(), &choice) << c.name;
    // The choice refuses it too now, and says why as Start did.
    EXPECT_FALSE(choice.startAllowed()) << c.name;
    EXPECT_EQ(choice.startRefusal().empty(), false) << c.name;
    EXPECT_EQ(session_.exerciseName(), "First") << c.name;
    session_.CancelChoice();
  }
}

TEST_F(SessionTest, StopEndsOnlyARunningExercise) {
  Start(0);
  EXPECT_FALSE(session_.Stop());
  Type("a", 100);
  EXPECT_TRUE(session_.running());
  EXPECT_TRUE(session_.Stop());
  EXPECT_TRUE(session_.exercise().finished());
  EXPECT_FALSE(session_.Stop());
}

// Time in the wizard after Ctrl+N, or while the program is suspended, is not the
// typist's: the exercise's time, its speed and the next key's interval leave it out.
TEST_F(SessionTest, TimeAwayFromTheExerciseDoesNotCount) {
  const struct {
    const char* name;
    void (*leave)(Session&);
    void (*comeBack)(Session&);
  } kCases[] = {
      {.name = "wizard cancelled",
       .leave = [](Session& s) { s.BeginChoice(); },
       .comeBack = [](Session& s) { s.CancelChoice(); }},
      {.name = "suspended",
       .leave = [](Session& s) { s.PauseClock(); },
       .comeBack = [](Session& s) { s.ResumeClock(); }},
      {.name = "suspended while in the wizard",
       .leave =
           [](Session& s) {
             s.BeginChoice();
             s.PauseClock();
           },
       .comeBack =
           [](Session& s) {
             s.ResumeClock();
             s.CancelChoice();
           }},
  };
  for (const auto& c : kCases) {
    Start(0);
    Type("a", 100);  // starts the clock
    Type("b", 1000);
    c.leave(session_);
    const Tick stoppedAt = clock_.now();
    clock_.Advance(60000);
    EXPECT_EQ(session_.clockNow(), stoppedAt) << c.name;  // what the clock display shows
    c.comeBack(session_);
    EXPECT_EQ(session_.clockNow(), clock_.now()) << c.name;
    Type("c", 1000);
    session_.Stop();
    EXPECT_EQ(session_.figures().elapsedMilliseconds, 2000u) << c.name;
    EXPECT_EQ(session_.exercise().keyStats().m_records['c'].m_totalTime, 1000) << c.name;
  }
}

TEST_F(SessionTest, APauseBeforeTheFirstKeyOrAfterTheEndChangesNothing) {
  Start(0);
  session_.PauseClock();
  clock_.Advance(60000);
  session_.ResumeClock();
  EXPECT_EQ(session_.exercise().startTime(), 0u);
  Type("ab", 500);
  session_.Stop();
  const Tick end = session_.exercise().endTime();
  session_.BeginChoice();
  clock_.Advance(60000);
  session_.CancelChoice();
  EXPECT_EQ(session_.exercise().endTime(), end);
  EXPECT_EQ(end - session_.exercise().startTime(), 500u);
}

// What a key changed, as both front ends draw it: the cell alone when the source's own
// character was typed, else the row from where it changed on, and the rows between when the
// caret moved over line ends.
TEST_F(SessionTest, TypeSaysWhatTheKeyChanged) {
  using Change = TypedKey::Change;
  const struct {
    const char* name;
    const char* text;  // the exercise's lines
    const char* before;
    int key;
    Change change;
    TextPlace from;
    int lastLine;
    TextPlace caretAfter;
    bool clockStarted;
    bool errorsChanged;
    bool ended;
  } kCases[] = {
      {"first key", "abc\nde\n", "", 'a', Change::kCell, {0, 0}, 0, {0, 1}, true, false, false},
      {"correct key", "abc\nde\n", "a", 'b', Change::kCell, {0, 1}, 0, {0, 2}, false, false, false},
      {"wrong key", "abc\nde\n", "a", 'x', Change::kRows, {0, 1}, 0, {0, 2}, false, true, false},
      {"wrong first key",
       "abc\nde\n",
       "",
       'x',
       Change::kRows,
       {0, 0},
       0,
       {0, 1},
       true,
       true,
       false},
      {"backspace",
       "abc\nde\n",
       "ab",
       kBackspace,
       Change::kRows,
       {0, 1},
       0,
       {0, 1},
       false,
       false,
       false},
      {"last of a row",
       "abc\nde\n",
       "ab",
       'c',
       Change::kCell,
       {0, 2},
       0,
       {1, 0},
       false,
       false,
       false},
      {"last of a row wrong",
       "abc\nde\n",
       "ab",
       'x',
       Change::kRows,
       {0, 2},
       0,
       {1, 0},
       false,
       true,
       false},
      // One Backspace at a row's start takes back the row before's last character.
      {"backspace at a row start",
       "abc\nde\n",
       "abc",
       kBackspace,
       Change::kRows,
       {0, 2},
       0,
       {0, 2},
       false,
       false,
       false},
      {"typed again after a backspace at a row start",
       "abc\nde\n",
       "abc\b",
       'c',
       Change::kCell,
       {0, 2},
       0,
       {1, 0},
       false,
       false,
       false},
      {"over empty rows",
       "a\n\n\nb\n",
       "",
       'a',
       Change::kRows,
       {0, 0},
       3,
       {3, 0},
       true,
       false,
       false},
      {"escape", "abc\nde\n", "a", kEscape, Change::kRows, {0, 1}, 0, {0, 1}, false, false, true},
      {"last key", "abc\nde", "abcd", 'e', Change::kCell, {1, 1}, 1, {2, 0}, false, false, true},
      {"after the end",
       "abc\nde\n",
       "abcde",
       'x',
       Change::kNothing,
       {0, 0},
       0,
       {0, 0},
       false,
       false,
       false},
  };
  for (const auto& c : kCases) {
    folder_.Write("exercises/Keys.txt", std::string("Keys\n=\n") + c.text);
    ASSERT_TRUE(session_.LoadExercise(folder_.File("exercises/Keys.txt"))) << c.name;
    Type(c.before, 100);
    const TypedKey key = session_.Type(c.key);
    EXPECT_EQ(key.change, c.change) << c.name;
    EXPECT_EQ(key.from, c.from) << c.name;
    EXPECT_EQ(key.lastLine, c.lastLine) << c.name;
    EXPECT_EQ(key.caretAfter, c.caretAfter) << c.name;
    EXPECT_EQ(key.clockStarted, c.clockStarted) << c.name;
    EXPECT_EQ(key.errorsChanged, c.errorsChanged) << c.name;
    EXPECT_EQ(key.ended, c.ended) << c.name;
    EXPECT_EQ(session_.exercise().finished(), c.ended || c.change == Change::kNothing) << c.name;
  }
}

// The key that ends the exercise, Escape and Stop end it in the session: the end sheet's
// keys are dropped from then on, and the ended listeners hear it before any front end does.
TEST_F(SessionTest, TheSessionEndsTheExerciseItself) {
  const struct {
    const char* name;
    void (*end)(Session&);
  } kCases[] = {
      {"last key", [](Session& s) { s.Type('z'); }},
      {"escape", [](Session& s) { s.Type(kEscape); }},
      {"stop", [](Session& s) { EXPECT_TRUE(s.Stop()); }},
  };
  for (const auto& c : kCases) {
    int heard = 0;
    Session session;
    session.SetHistoryPath(folder_.File("history.sqlite"));
    session.AddEndedListener([&heard](const Session& s) {
      EXPECT_TRUE(s.exercise().finished());
      ++heard;
    });
    folder_.Write("exercises/Keys.txt", "Keys\n=\nxyz\n");
    ASSERT_TRUE(session.LoadExercise(folder_.File("exercises/Keys.txt")));
    session.Type('x');
    session.Type('y');
    EXPECT_EQ(heard, 0) << c.name;
    c.end(session);
    EXPECT_EQ(heard, 1) << c.name;
    EXPECT_FALSE(session.EndKeysAccepted()) << c.name;
    EXPECT_EQ(session.Type('a').change, TypedKey::Change::kNothing) << c.name;
    EXPECT_EQ(heard, 1) << c.name;
  }
}

// The gauges both front ends show: the clock and the speed from the first character on,
// measured at the moment the session's clock stands at.
TEST_F(SessionTest, GaugesFollowTheKeysAndTheClock) {
  Start(1);
  EXPECT_EQ(session_.gauges().clockSeconds, 0);
  EXPECT_EQ(session_.gauges().speed, 0);
  Type("x", 100);
  Type("q", 2000);  // wrong
  const GaugeFigures figures = session_.gauges();
  EXPECT_EQ(figures.clockSeconds, 2);
  EXPECT_EQ(figures.errorCount, 1);
  EXPECT_EQ(figures.progress, 66);
  EXPECT_EQ(figures.accuracy, 0);  // one error in two characters empties the live gauge
  EXPECT_EQ(figures.speed, 10);    // two characters in two seconds
}

TEST_F(SessionTest, KeysStruckJustAfterTheEndAreNotTakenByTheEndSheet) {
  Start(1);
  EXPECT_TRUE(session_.EndKeysAccepted());
  Type("xyz", 100);
  ASSERT_TRUE(session_.exercise().finished());
  session_.ExerciseEnded();
  EXPECT_FALSE(session_.EndKeysAccepted());
  clock_.Advance(kEndKeysDelayMs - 1);
  EXPECT_FALSE(session_.EndKeysAccepted());
  clock_.Advance(1);
  EXPECT_TRUE(session_.EndKeysAccepted());
}

TEST_F(SessionTest, EndedListenersHearEachFinishedExerciseOnce) {
  std::vector<std::string> heard;
  // Notes the name and the number of characters, so the final comparison shows which exercise was
  // heard, with its figures ready, and how often.
  session_.AddEndedListener([&heard](const Session& s) {
    heard.push_back(s.exerciseName() + " " + std::to_string(s.figures().charactersTyped));
  });
  Start(1);
  Type("xyz", 100);
  session_.ExerciseEnded();
  session_.ExerciseEnded();  // the end sheet opened again for the same exercise
  // A fresh start makes the next end count as a new one.
  Start(0);
  Type("a", 100);
  session_.Stop();
  session_.ExerciseEnded();
  EXPECT_EQ(heard, (std::vector<std::string>{"Second 3", "First 1"}));
}

TEST_F(SessionTest, NextCharacterSkipsLineEndsAndEndsWithTheText) {
  Start(0);
  EXPECT_EQ(session_.nextCharacter(), 'a');
  Type("ab", 100);
  // The first line is complete, so the key wanted is the c that opens the second, with no line end
  // between.
  EXPECT_EQ(session_.nextCharacter(), 'c');
  Type("cd", 100);
  // No text is left, which is told by -1 instead of a character.
  EXPECT_EQ(session_.nextCharacter(), -1);
}

TEST(Session, TitleNamesTheExerciseFileWithoutItsExtension) {
  EXPECT_EQ(ExerciseTitle("/home/u/exercises/Lesson 3.txt"), "Lesson 3 - Pellimore");
  // Only the last extension goes, in capitals or not; the earlier dot belongs to the name.
  EXPECT_EQ(ExerciseTitle("/x/my.story.TXT"), "my.story - Pellimore");
  EXPECT_EQ(ExerciseTitle("/x/Z\xC3\xBCrich.txt"), "Z\xC3\xBCrich - Pellimore");
}

TEST(Session, StartupReadsTheFilesAndAMissingOneSaysWhich) {
  // The user's folders are pointed at places that do not exist, so files of whoever runs the test
  // cannot be read in place of these.
  ScratchFolder folder;
  // No user's own files: the bundled ones of the folder are read.
  test_support::ScopedEnv config("XDG_CONFIG_HOME", folder.File("no-config"));
  test_support::ScopedEnv data("XDG_DATA_HOME", folder.File("no-data"));
  folder.Write("config.txt", "font_size: 160\n");
  // A layout is its name on one line, then eight numbered lines.
  folder.Write("fingers.txt", "Only\n1:a:a\n2:b:b\n3:c:c\n4:d:d\n5:e:e\n6:f:f\n7:g:g\n8:h:h\n");
  Session session;
  ASSERT_TRUE(session.ReadStartupFiles(folder.path()));
  EXPECT_EQ(session.settings().font_size, 160);
  EXPECT_EQ(session.layouts().Names(), std::vector<std::string>{"Only"});
  // The path is set from the folder even though no exercises folder was made there.
  EXPECT_EQ(session.exercisesFolder(), folder.File("exercises"));

  std::filesystem::remove(folder.File("fingers.txt"));
  // A new session, so that the layouts read by the first cannot hide the missing file.
  Session second;
  const Status status = second.ReadStartupFiles(folder.path());
  EXPECT_FALSE(status);
  EXPECT_NE(status.reason().find("fingers.txt"), std::string::npos) << status.reason();
}

}  // namespace
}  // namespace pellimore

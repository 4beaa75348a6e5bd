// What the Progress page reads back from a real history file: a point an exercise with the
// best marked, the weakest keys of the recent exercises with their trend, and the words
// mistyped most often.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "history/HistoryEntry.h"
#include "history/Progress.h"
#include "history/SqliteHistory.h"
#include "platform/ManualClock.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace pellimore::test_support {
namespace {

using Exercise = std::vector<KeyLine>;

// Each test gets its own fixture object, and SetUp opens store_ before the body runs. A test then
// adds exercises to the store and reads them back through ReadProgress, so what it checks has been
// through the history file and not just memory.
class ProgressTest : public HistoryFileTest {
 protected:
  void SetUp() override { OpenStore(store_); }

  // Adds the exercises in the order given, so the first is the oldest. All share one name, speed
  // and accuracy; only the keys differ, which leaves the key figures as the only thing a test
  // varies.
  void AddAll(const std::vector<Exercise>& exercises) {
    for (const Exercise& keys : exercises) {
      Add(store_, Entry("Drill", 30, 95), keys);
    }
  }

  // Checks with EXPECT because gtest's ASSERT macros need a function returning void. After a
  // failed read the caller still goes on, with whatever ReadProgress left in the result.
  ProgressData Read(const ExerciseFilter& filter = ExerciseFilter::All()) {
    ProgressData progress;
    const Status status = ReadProgress(store_, filter, progress);
    EXPECT_TRUE(status.ok()) << status.reason();
    return progress;
  }

  SqliteHistory store_;
};

// Joins the key codes in the order they are ranked, so one string comparison checks which keys are
// listed and their order.
std::string WeakKeyString(const ProgressData& progress) {
  std::string keys;
  for (const WeakKey& key : progress.weakKeys) {
    keys += static_cast<char>(key.code);
  }
  return keys;
}

// The count must not be negative: the cast would turn it into a huge size.
std::vector<Exercise> Repeat(const Exercise& exercise, int times) {
  return std::vector<Exercise>(static_cast<std::size_t>(times), exercise);
}

TEST_F(ProgressTest, AnEmptyHistoryHasNothingToShow) {
  const ProgressData progress = Read();
  EXPECT_TRUE(progress.empty());
  // With no points there is no index to give, and -1 stands for that; callers must test for it
  // before indexing points.
  EXPECT_EQ(progress.bestIndex, -1);
  EXPECT_TRUE(progress.weakKeys.empty());
  EXPECT_TRUE(progress.mistypedWords.empty());
}

TEST_F(ProgressTest, ThreeExercisesAreThreePointsWithTheFastestMarkedBest) {
  // The best goes by speed, not accuracy: the second exercise wins with 45 words per minute at
  // 96%, ahead of 40 at 99%.
  Add(store_, Entry("Drill", 30, 91, 1000), {KeyLine('a').Right(1)});
  Add(store_, Entry("Prose", 45, 96, 2000), {KeyLine('a').Right(1)});
  Add(store_, Entry("Drill", 40, 99, 3000), {KeyLine('a').Right(1)});
  const ProgressData all = Read();
  ASSERT_EQ(all.points.size(), 3u);
  EXPECT_EQ(all.bestIndex, 1);
  EXPECT_EQ(all.points[2].endedAt, 3000);
  EXPECT_DOUBLE_EQ(all.points[2].wordsPerMinute, 40);
  EXPECT_DOUBLE_EQ(all.points[2].accuracy, 99);

  // The filter keeps the first and third exercises, so index 1 is now the one at 40 words per
  // minute. The index counts within the filtered points, not the whole history.
  const ProgressData drill = Read({.exerciseName = "Drill", .textHash = "hash-of-Drill"});
  ASSERT_EQ(drill.points.size(), 2u);
  EXPECT_EQ(drill.bestIndex, 1) << "the best of the exercise shown, not of all";
  // The name alone does not select an exercise: the hash must match too, so results for a text
  // since changed are not mixed in.
  EXPECT_TRUE(Read({.exerciseName = "Drill", .textHash = "changed text"}).empty());
}

struct RankingCase {
  const char* name;
  std::vector<Exercise> exercises;  // oldest first
  // The expected key codes as one string, weakest first.
  std::string weakest;
};

// Errors are one for each character given to Missed, and the rate is errors over all strokes. In
// the first case q has 1 in 2 (0.5) and e has 10 in 100 (0.1), so q leads despite fewer errors.
// Equal rates fall back to time per press, 200 ms before 100 ms, and then to the lower code. In
// the last case k, at 1 in 12, is the eleventh key and drops out.
const RankingCase kRankings[] = {
    {.name = "HigherErrorRateFirst",
     .exercises = {{KeyLine('e').Right(90, 9000).Missed("wwwwwwwwww"),
                    KeyLine('q').Right(1, 100).Missed("a")}},
     .weakest = "qe"},
    {.name = "EqualRatesSlowerFirst",
     .exercises = {{KeyLine('a').Right(10, 1000), KeyLine('s').Right(10, 2000)}},
     .weakest = "sa"},
    {.name = "EqualInBothLowerCodeFirst",
     .exercises = {{KeyLine('b').Right(4, 800).Missed("v"),
                    KeyLine('a').Right(4, 800).Missed("s")}},
     .weakest = "ab"},
    {.name = "NeverRightAheadOfAll",
     .exercises = {{KeyLine('z').Missed("x"), KeyLine('k').Right(1, 100).Missed("jjjj")}},
     .weakest = "zk"},
    {.name = "SummedOverTheExercises",
     .exercises = {{KeyLine('x').Missed("cc"), KeyLine('y').Right(9).Missed("t")},
                   {KeyLine('x').Right(8), KeyLine('y').Right(1)}},
     .weakest = "xy"},
    {.name = "TenAtMost",
     .exercises = {{KeyLine('a').Right(1).Missed("x"), KeyLine('b').Right(2).Missed("x"),
                    KeyLine('c').Right(3).Missed("x"), KeyLine('d').Right(4).Missed("x"),
                    KeyLine('e').Right(5).Missed("x"), KeyLine('f').Right(6).Missed("x"),
                    KeyLine('g').Right(7).Missed("x"), KeyLine('h').Right(8).Missed("x"),
                    KeyLine('i').Right(9).Missed("x"), KeyLine('j').Right(10).Missed("x"),
                    KeyLine('k').Right(11).Missed("x"), KeyLine('l').Right(12)}},
     .weakest = "abcdefghij"},
};

// ProgressTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WeakKeyRankingTest : public ProgressTest,
                           public ::testing::WithParamInterface<RankingCase> {};

TEST_P(WeakKeyRankingTest, RanksTheKeysOfTheRecentExercises) {
  AddAll(GetParam().exercises);
  EXPECT_EQ(WeakKeyString(Read()), GetParam().weakest);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WeakKeyRankingTest, ::testing::ValuesIn(kRankings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, AKeyMissedOnlyBeforeTheLastTwentyExercisesIsNoLongerWeak) {
  // With every stroke wrong, z would rank first if it were still counted.
  AddAll({{KeyLine('z').Missed("xxxxx")}});
  AddAll(Repeat({KeyLine('a').Right(5, 500)}, kRecentExercises));
  const ProgressData progress = Read();
  // The key a has no errors and is listed all the same: a key needs only to be typed in the recent
  // exercises, not missed.
  EXPECT_EQ(WeakKeyString(progress), "a");
  // The window limits the weak keys only; the points still cover the older exercise as well.
  EXPECT_EQ(progress.points.size(), static_cast<std::size_t>(kRecentExercises + 1));
}

struct TrendCase {
  const char* name;
  Exercise before;  // each of the twenty exercises before the recent ones
  Exercise recent;  // each of the recent twenty
  Trend trend;
  // The error rate in the earlier window. It is 0.0 both for a key typed without errors and for
  // one not typed at all; only the trend tells these apart.
  double beforeRate;
};

// The rates of k go from 0.5 to 0.1, stay at 0.25, and rise from 0 to 0.25. In the last case k has
// no strokes in the earlier window to compare with.
const TrendCase kTrends[] = {
    {.name = "FewerErrorsIsBetter",
     .before = {KeyLine('k').Right(1).Missed("j")},
     .recent = {KeyLine('k').Right(9).Missed("j")},
     .trend = Trend::kBetter,
     .beforeRate = 0.5},
    {.name = "TheSameIsSteady",
     .before = {KeyLine('k').Right(3).Missed("j")},
     .recent = {KeyLine('k').Right(3).Missed("j")},
     .trend = Trend::kSteady,
     .beforeRate = 0.25},
    {.name = "MoreErrorsIsWorse",
     .before = {KeyLine('k').Right(4)},
     .recent = {KeyLine('k').Right(3).Missed("j")},
     .trend = Trend::kWorse,
     .beforeRate = 0.0},
    {.name = "NotTypedBeforeIsNew",
     .before = {KeyLine('a').Right(4)},
     .recent = {KeyLine('k').Right(3).Missed("j")},
     .trend = Trend::kNew,
     .beforeRate = 0.0},
};

class TrendTest : public ProgressTest, public ::testing::WithParamInterface<TrendCase> {};

TEST_P(TrendTest, ComparesTheRecentTwentyWithTheTwentyBefore) {
  // One exercise older still, which neither window covers.
  AddAll({{KeyLine('k').Missed("jjjjjjjj")}});
  // The order of these calls sets the windows, as later additions are more recent. If the oldest
  // exercise leaked into the earlier window, the first case would give 28 errors in 48 strokes
  // instead of 20 in 40, and the last would no longer be new.
  AddAll(Repeat(GetParam().before, kRecentExercises));
  AddAll(Repeat(GetParam().recent, kRecentExercises));
  const ProgressData progress = Read();
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(progress.weakKeys.empty());
  const WeakKey& key = progress.weakKeys.front();
  EXPECT_EQ(key.code, 'k');
  EXPECT_EQ(key.trend, GetParam().trend);
  EXPECT_DOUBLE_EQ(key.before.errorRate, GetParam().beforeRate);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrendTest, ::testing::ValuesIn(kTrends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, AWeakKeyCarriesItsErrorRateAndTimePerPress) {
  // The figures are summed before dividing: 2 errors in 10 strokes is 0.2, and 1800 ms over 8
  // right presses is 225. Averaging the two exercises' own means, 200 and 300, would give 250.
  AddAll({{KeyLine('t').Right(6, 1200).Missed("r")}, {KeyLine('t').Right(2, 600).Missed("y")}});
  const ProgressData progress = Read();
  ASSERT_EQ(progress.weakKeys.size(), 1u);
  EXPECT_EQ(progress.weakKeys[0].recent.correct, 8);
  EXPECT_EQ(progress.weakKeys[0].recent.errors, 2);
  EXPECT_DOUBLE_EQ(progress.weakKeys[0].recent.errorRate, 0.2);
  EXPECT_DOUBLE_EQ(progress.weakKeys[0].recent.millisecondsPerPress, 225.0);
}

// Typed as a person types: the first key of an exercise has no key before it to be timed
// from, so it is kept as a press with no time, not one of 0 ms. Its key's mean is taken over
// the timed presses alone, and a key typed right only first has no time at all.
TEST_F(ProgressTest, TheFirstKeyOfAnExerciseCountsInNoTimePerPress) {
  const struct Typed {
    const char* text;
    std::vector<Tick> gaps;  // before each key
  } kTyped[] = {
      {.text = "aba", .gaps = {1000, 200, 300}},
      {.text = "ca", .gaps = {1000, 500}},
  };
  for (const Typed& typed : kTyped) {
    ManualClock clock(5000, 1'800'000'000);
    CTypingExercise exercise;
    SetLines(exercise, {typed.text}, {}, 0, 0);
    // Each text needs a gap for every character, as the index runs to the end of the text. The
    // clock moves before the key is processed, so a gap is the time leading up to its key.
    for (std::size_t i = 0; typed.text[i] != '\0'; ++i) {
      clock.Advance(typed.gaps[i]);
      exercise.ProcessChar(static_cast<unsigned char>(typed.text[i]));
    }
    const HistoryEntry entry = MakeHistoryEntry(exercise, CurrentTime(), "Ada", "Drill", "UK");
    ASSERT_TRUE(store_.Add(entry, exercise.keyStats()).ok());
  }
  const ProgressData progress = Read();
  std::map<char, KeyRate> rates;
  for (const WeakKey& key : progress.weakKeys) {
    rates[static_cast<char>(key.code)] = key.recent;
  }
  // This check has to come before the lookups below, because operator[] on a map inserts an empty
  // entry for a missing key.
  ASSERT_EQ(rates.size(), 3u) << WeakKeyString(progress);
  EXPECT_EQ(rates['a'].correct, 3);
  EXPECT_EQ(rates['a'].timed, 2);
  EXPECT_DOUBLE_EQ(rates['a'].millisecondsPerPress, 400.0) << "(300 + 500) / 2, not / 3";
  EXPECT_EQ(rates['b'].timed, 1);
  EXPECT_DOUBLE_EQ(rates['b'].millisecondsPerPress, 200.0);
  EXPECT_EQ(rates['c'].correct, 1);
  // The mean is 0 here for want of timed presses, so a reader must look at timed to tell it from a
  // real time.
  EXPECT_EQ(rates['c'].timed, 0);
  EXPECT_DOUBLE_EQ(rates['c'].millisecondsPerPress, 0.0);
}

TEST_F(ProgressTest, AWordCountsOnceForEachExerciseItWasMistypedIn) {
  // In the first exercise "first" is mistyped on two keys but counts once, while "best" counts in
  // two exercises and leads. The words tied at one follow in alphabetical order.
  AddAll({
      {KeyLine('t').Right(5).Missed("rr", "", {"first", "best"}),
       KeyLine('i').Right(5).Missed("o", "", {"first"})},
      {KeyLine('t').Right(5).Missed("r", "", {"best"})},
      {KeyLine('e').Right(5).Missed("w", "", {"the"})},
  });
  const ProgressData progress = Read();
  std::vector<std::pair<std::string, int>> words;
  for (const MistypedWord& word : progress.mistypedWords) {
    words.emplace_back(word.word, word.exercises);
  }
  EXPECT_EQ(words,
            (std::vector<std::pair<std::string, int>>{{"best", 2}, {"first", 1}, {"the", 1}}));
}

TEST_F(ProgressTest, ShowsTheTenMostOftenMistypedWords) {
  Exercise many = {KeyLine('a').Right(1).Missed(std::string(12, 's'))};
  for (int i = 0; i < 12; ++i) {
    // Twelve words go with the twelve misses. Starting at 10 keeps every number at two digits, so
    // alphabetical order is also numeric order.
    many[0].words.push_back("word" + std::to_string(10 + i));
  }
  AddAll({many, {KeyLine('a').Right(1).Missed("s", "", {"word21"})}});
  const ProgressData progress = Read();
  ASSERT_EQ(progress.mistypedWords.size(), static_cast<std::size_t>(kMistypedWordsShown));
  // Only word21 is in both exercises. The others tie at one, so word10 to word18 fill the nine
  // places left, and word19 and word20 are cut.
  EXPECT_EQ(progress.mistypedWords[0].word, "word21");
  EXPECT_EQ(progress.mistypedWords[1].word, "word10");
  EXPECT_EQ(progress.mistypedWords[9].word, "word18");
}

struct PathCase {
  const char* name;
  const char* dataHome;  // nullptr: unset
  std::string path;
};

// A relative XDG_DATA_HOME is ignored, and the path falls back to the one under HOME, just as when
// the variable is unset.
const PathCase kPaths[] = {
    {.name = "DataHomeSet", .dataHome = "/data/ada", .path = "/data/ada/pellimore/history.sqlite"},
    {.name = "DataHomeUnset",
     .dataHome = nullptr,
     .path = "/home/ada/.local/share/pellimore/history.sqlite"},
    {.name = "DataHomeRelative",
     .dataHome = "relative/data",
     .path = "/home/ada/.local/share/pellimore/history.sqlite"},
};

// Needs no history file, since only the path is worked out and nothing is opened.
class HistoryPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(HistoryPathTest, LivesInTheUsersDataFolder) {
  ScopedEnv home("HOME", "/home/ada");
  ScopedEnv dataHome("XDG_DATA_HOME");
  // setenv needs a string, and an empty one would still leave the variable set, so the unset case
  // takes its own branch.
  if (GetParam().dataHome != nullptr) {
    ::setenv("XDG_DATA_HOME", GetParam().dataHome, 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(DefaultHistoryPath(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellimore::test_support

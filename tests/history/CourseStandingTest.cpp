#include "history/CourseStanding.h"

#include <gtest/gtest.h>

#include "history/SqliteHistory.h"
#include "tests/history/HistoryTestSupport.h"

namespace pellimore {
namespace {

using test_support::Entry;
using test_support::HistoryFileTest;

class CourseStandingTest : public HistoryFileTest {
 protected:
  void SetUp() override { OpenStore(store_); }
  SqliteHistory store_;
};

// The best speed of each exercise ended, and the order in which each was ended last.
TEST_F(CourseStandingTest, KeepsTheBestOfEachAndTheOrderOfTheLastEnds) {
  Add(store_, Entry("02 Top row", 30, 90), {});
  Add(store_, Entry("01 Home row", 25, 95), {});
  Add(store_, Entry("02 Top row", 41, 97), {});
  Add(store_, Entry("02 Top row", 35, 96), {});
  CourseStanding standing;
  ASSERT_TRUE(ReadCourseStanding(store_, standing).ok());
  EXPECT_EQ(standing.bestWordsPerMinute,
            (std::map<std::string, double>{{"01 Home row", 25}, {"02 Top row", 41}}));
  EXPECT_EQ(standing.endedInOrder, (std::vector<std::string>{"01 Home row", "02 Top row"}));
}

// How each exercise ended last: early (below its whole text), typed to its end, or not
// known (stored before the history kept it), which counts as typed to its end; and the best
// speed of those done.
TEST_F(CourseStandingTest, KnowsWhichExercisesEndedEarlyTheLastTime) {
  struct Stored {
    const char* name;
    std::optional<double> completion;
    double wordsPerMinute;
  };
  const Stored stored[] = {
      {"01 Home row", 0.25, 60}, {"01 Home row", 1.0, 30}, {"02 Top row", 1.0, 20},
      {"02 Top row", 0.5, 50},   {"03 Old row", {}, 25},   {"04 Once", 0.999, 40},
  };
  for (const Stored& s : stored) {
    HistoryEntry entry = Entry(s.name, s.wordsPerMinute, 95);
    entry.completion = s.completion;
    Add(store_, entry, {});
  }
  CourseStanding standing;
  ASSERT_TRUE(ReadCourseStanding(store_, standing).ok());
  EXPECT_EQ(standing.lastEndedEarly, (std::set<std::string>{"02 Top row", "04 Once"}));
  EXPECT_EQ(standing.endedInOrder,
            (std::vector<std::string>{"01 Home row", "02 Top row", "03 Old row", "04 Once"}));
  // Done, with their best, are only those typed to their end (or from before it was kept):
  // a few characters and Escape is no speed on an exercise.
  EXPECT_EQ(
      standing.bestWordsPerMinute,
      (std::map<std::string, double>{{"01 Home row", 30}, {"02 Top row", 20}, {"03 Old row", 25}}));
}

}  // namespace
}  // namespace pellimore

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

TEST(CourseStanding, NextIsTheOneAfterTheListedExerciseEndedLast) {
  const std::vector<std::string> names = {"01 Home row", "02 Top row", "03 Bottom row"};
  struct Case {
    const char* name;
    std::vector<std::string> ended;
    int next;
  };
  const Case cases[] = {
      {.name = "first start", .ended = {}, .next = -1},
      {.name = "after the first", .ended = {"01 Home row"}, .next = 1},
      {.name = "the last ended counts", .ended = {"02 Top row", "01 Home row"}, .next = 1},
      // A practice or an exercise no longer listed is passed over for the one before it.
      {.name = "practice after", .ended = {"01 Home row", "Practise weak keys"}, .next = 1},
      {.name = "only practice", .ended = {"Practise weak keys"}, .next = -1},
      // After the last of the course, the last again.
      {.name = "the end of the course", .ended = {"03 Bottom row"}, .next = 2},
  };
  for (const Case& c : cases) {
    CourseStanding standing;
    standing.endedInOrder = c.ended;
    EXPECT_EQ(NextExercise(names, standing), c.next) << c.name;
  }
}

}  // namespace
}  // namespace pellimore

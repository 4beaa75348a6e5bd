/*
 * Checks the arithmetic behind the typing gauges against tables of counts and times. Accuracy,
 * speed and progress come out as whole numbers held to 0..100, while the live figures are doubles.
 * Every test passes its inputs as arguments, so none depends on another having run.
 */
#include "view/Gauges.h"

#include <gtest/gtest.h>

#include <string>

namespace pellimore {
namespace {

// The name becomes the last part of the gtest name, so it must be unique in the suite and purely
// alphanumeric.
struct AccuracyCase {
  const char* name;
  int errors;
  int charsPassed;
  int expected;
};

class Accuracy : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(Accuracy, CountsEachErrorTwiceAndClamps) {
  EXPECT_EQ(AccuracyGauge(GetParam().errors, GetParam().charsPassed), GetParam().expected);
}

// One error in 20 is 5 %, which costs twice that: 100 - 10 = 90. Twice the huge count is
// 4,000,000,000, too much for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Figures, Accuracy,
    ::testing::Values(AccuracyCase{"noErrors", 0, 50, 100}, AccuracyCase{"oneInTwenty", 1, 20, 90},
                      AccuracyCase{"oneInThree", 1, 3, 33},  // 33.3 truncated
                      AccuracyCase{"twoInThree", 2, 3, 0},   // -33 shows as empty
                      AccuracyCase{"nothingPassed", 4, 0, 0},
                      AccuracyCase{"hugeErrorCount", 2'000'000'000, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
  const char* name;
  int charsPassed;
  Tick seconds;
  int expected;
};

class Speed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(Speed, IsTenTimesCharactersPerSecondClamped) {
  EXPECT_EQ(SpeedGauge(GetParam().charsPassed, GetParam().seconds), GetParam().expected);
}

// Ten in 3 s is 100 / 3 = 33; 50 in 2 s is 250, held to 100.
INSTANTIATE_TEST_SUITE_P(Figures, Speed,
                         ::testing::Values(SpeedCase{"underOneSecond", 7, 0, 0},
                                           SpeedCase{"threePerSecond", 30, 10, 30},
                                           SpeedCase{"truncated", 10, 3, 33},
                                           SpeedCase{"overTenPerSecond", 50, 2, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Gauges, ElapsedSecondsRoundDownAcrossAWrapOfTheTickCount) {
  EXPECT_EQ(ElapsedSeconds(1999, 1000), 0u);
  EXPECT_EQ(ElapsedSeconds(3000, 1000), 2u);
  EXPECT_EQ(ElapsedSeconds(2500, 0xFFFFF000u), 6u);  // 4096 + 2500 ms
}

TEST(Gauges, ProgressOutsideTheRangeIsClamped) {
  EXPECT_EQ(ProgressGauge(-5), 0);
  EXPECT_EQ(ProgressGauge(66), 66);
  EXPECT_EQ(ProgressGauge(140), 100);
}

// The figure beside the accuracy gauge counts each error once: the gauge is 2 x it - 100.
TEST(Gauges, AccuracyFigureIsWhatTheGaugeShowsHalvedFromTheTop) {
  struct Case {
    int errors;
    int charsPassed;
    double figure;
  };
  // With nothing passed the figure is 100 but the gauge 0, hence the special case in the loop. One
  // in 5 gives 80, and 2 x 80 - 100 = 60.
  const Case cases[] = {{.errors = 0, .charsPassed = 0, .figure = 100.0},
                        {.errors = 1, .charsPassed = 20, .figure = 95.0},
                        {.errors = 1, .charsPassed = 5, .figure = 80.0},
                        {.errors = 3, .charsPassed = 3, .figure = 0.0}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LiveAccuracy(c.errors, c.charsPassed), c.figure)
        << c.errors << "/" << c.charsPassed;
    EXPECT_EQ(AccuracyGauge(c.errors, c.charsPassed),
              c.charsPassed == 0 ? 0 : ClampGauge(2 * c.figure - 100));
  }
}

// The first argument is used as a count of words: 7 x 60 / 10 = 42.
TEST(Gauges, WordsPerMinuteOverTheWholeSeconds) {
  EXPECT_DOUBLE_EQ(LiveWordsPerMinute(5, 0), 0.0);
  EXPECT_DOUBLE_EQ(LiveWordsPerMinute(7, 10), 42.0);
  EXPECT_DOUBLE_EQ(LiveWordsPerMinute(90, 60), 90.0);
}

}  // namespace
}  // namespace pellimore

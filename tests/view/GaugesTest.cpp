/*
 * Checks the arithmetic behind the gauge figures: accuracy, speed, elapsed seconds and progress.
 * Accuracy and speed run from tables of named cases, where each row becomes a test of its own and
 * its name the test's suffix. Elapsed time and progress are compared directly.
 */
#include "view/Gauges.h"

#include <gtest/gtest.h>

#include <string>

namespace pellimore {
namespace {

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

// Accuracy is 100 less 200 * errors / charsPassed, so 1 error in 20 gives 90. With nothing passed
// the result is 0 instead of a division by zero, and 2'000'000'000 errors doubled would overflow a
// 32-bit int.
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

// Speed is 10 * charsPassed / seconds: 10 in 3 gives 33, and 50 in 2 comes to 250 and stops at
// 100. Zero seconds gives 0.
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

}  // namespace
}  // namespace pellimore

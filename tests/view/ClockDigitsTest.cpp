/*
 * Checks with tables of cases how seconds and error counts become single digits for display. Each
 * table row feeds one parameterised test, which compares the whole computed struct with the
 * expected one. The rows cover ordinary values, blanked leading positions and both ends of the int
 * range.
 */
#include "view/ClockDigits.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace pellimore {
namespace {

// Short name that keeps the tables below readable.
constexpr int B = kBlankDigit;

// The expected values run tens and units of minutes, tens and units of seconds, then whether the
// colon is lit: 65 seconds is 1:05, so {B, 1, 0, 5, true}.
struct ClockCase {
  const char* name;
  int seconds;
  ClockDigits expected;
};

class ClockDisplay : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockDisplay, ReadsAsAClockAndBlinksTheColon) {
  EXPECT_EQ(ComputeClockDigits(GetParam().seconds), GetParam().expected);
}

// The colon is lit on odd seconds of the time shown. For -7 the clock shows 0, so the colon is
// dark although -7 is odd. The row names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockDisplay,
    ::testing::Values(ClockCase{"zero", 0, {B, 0, 0, 0, false}},
                      ClockCase{"seven", 7, {B, 0, 0, 7, true}},
                      ClockCase{"fortyTwo", 42, {B, 0, 4, 2, false}},
                      ClockCase{"sixtyFive", 65, {B, 1, 0, 5, true}},
                      ClockCase{"sixHundred", 600, {1, 0, 0, 0, false}},
                      ClockCase{"lastSecondShown", 99 * 60 + 59, {9, 9, 5, 9, true}},
                      // Past 99:59 the clock stays there rather than wrap to 0.
                      ClockCase{"hundredMinutesFive", 100 * 60 + 5, {9, 9, 5, 9, true}},
                      ClockCase{"largest", INT32_MAX, {9, 9, 5, 9, true}},
                      ClockCase{"negative", -7, {B, 0, 0, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected values are hundreds, tens and units.
struct ErrorCase {
  const char* name;
  int count;
  ErrorDigits expected;
};

class ErrorDisplay : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorDisplay, BlanksLeadingZerosAndStopsAtNineHundredNinetyNine) {
  EXPECT_EQ(ComputeErrorDigits(GetParam().count), GetParam().expected);
}

// Only leading zeros go blank: 105 keeps its middle zero and 0 keeps its last one. Counts above
// 999 stay at 999, and negative ones show as 0.
INSTANTIATE_TEST_SUITE_P(Counts, ErrorDisplay,
                         ::testing::Values(ErrorCase{"zero", 0, {B, B, 0}},
                                           ErrorCase{"seven", 7, {B, B, 7}},
                                           ErrorCase{"forty", 40, {B, 4, 0}},
                                           ErrorCase{"hundredFive", 105, {1, 0, 5}},
                                           ErrorCase{"nineHundredNinetyNine", 999, {9, 9, 9}},
                                           ErrorCase{"thousand", 1000, {9, 9, 9}},
                                           ErrorCase{"largest", INT32_MAX, {9, 9, 9}},
                                           ErrorCase{"negative", -3, {B, B, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellimore

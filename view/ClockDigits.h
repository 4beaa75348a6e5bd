#pragma once

#include <cstdint>

namespace pellimore {

// Index of the picture with every segment dark; 0 to 9 are the digits themselves.
inline constexpr int kBlankDigit = 10;

// What the four-digit clock shows: a picture index for each digit and whether the colon
// is lit.
struct ClockDigits {
  int tensOfMinutes = kBlankDigit;
  int minutes = 0;
  int tensOfSeconds = 0;
  int seconds = 0;
  bool colonLit = false;

  bool operator==(const ClockDigits&) const = default;
};

// What the three-digit error count shows: a picture index for each digit.
struct ErrorDigits {
  int hundreds = kBlankDigit;
  int tens = kBlankDigit;
  int units = 0;

  bool operator==(const ErrorDigits&) const = default;
};

// The largest time (99:59) and error count the four and three digits hold. Past them the
// displays stay there: a slow typist of a long text must not see 100 minutes as 0.
inline constexpr std::int32_t kLargestClockSeconds = 99 * 60 + 59;
inline constexpr std::int32_t kLargestErrorCount = 999;

// The clock for `elapsedSeconds` as minutes:seconds, up to kLargestClockSeconds, as a clock
// reads (0:07, 1:05, 10:00): only a leading zero of the tens of minutes is blank. The colon is lit
// on odd seconds, so it blinks once every two seconds, and stays lit at 99:59. A negative time
// shows as 0.
ClockDigits ComputeClockDigits(std::int32_t elapsedSeconds);

// The error count, up to kLargestErrorCount, with leading zeros blank; the units digit is
// never blank. A negative count shows as 0.
ErrorDigits ComputeErrorDigits(std::int32_t count);

}  // namespace pellimore

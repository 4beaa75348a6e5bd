#include "view/ClockDigits.h"

#include <algorithm>

namespace pellimore {

ClockDigits ComputeClockDigits(std::int32_t elapsedSeconds) {
  // A negative time would index past the pictures; it cannot come from the clock, which
  // counts up from the start of the exercise.
  const std::int32_t t = std::clamp(elapsedSeconds, 0, kLargestClockSeconds);
  const std::int32_t s = t % 60;
  const std::int32_t m = (t - s) / 60;

  ClockDigits digits;
  digits.seconds = s % 10;
  digits.tensOfSeconds = s / 10;
  digits.minutes = m % 10;
  digits.tensOfMinutes = (m / 10) % 10;
  digits.colonLit = (s % 2) == 1;

  // Only the tens of minutes blank: "  : 7" for seven seconds reads as a broken display,
  // " 0:07" as a clock.
  if (digits.tensOfMinutes == 0) {
    digits.tensOfMinutes = kBlankDigit;
  }
  return digits;
}

ErrorDigits ComputeErrorDigits(std::int32_t count) {
  const std::int32_t n = std::clamp(count, 0, kLargestErrorCount);
  ErrorDigits digits;
  digits.units = n % 10;
  digits.tens = (n / 10) % 10;
  digits.hundreds = (n / 100) % 10;
  if (digits.hundreds == 0) {
    digits.hundreds = kBlankDigit;
    if (digits.tens == 0) {
      digits.tens = kBlankDigit;
    }
  }
  return digits;
}

}  // namespace pellimore

/*
 * Turns typing counts and tick times into gauge positions, which all pass through ClampGauge, and
 * into the figures beside them, which stay unclamped doubles.
 */
#include "view/Gauges.h"

#include <cmath>

namespace pellimore {

int ClampGauge(double position) {
  // Clamped while still a double: converting a value beyond the range of int is undefined.
  if (!(position > kGaugeMin)) {
    // NaN ends here too, since the negated comparison is true for it.
    return kGaugeMin;
  }
  if (position >= kGaugeMax) {
    return kGaugeMax;
  }
  return static_cast<int>(std::trunc(position));
}

Tick ElapsedSeconds(Tick now, Tick start) {
  return static_cast<Tick>(now - start) / 1000u;
}

int ProgressGauge(int progressPercent) {
  return ClampGauge(progressPercent);
}

int AccuracyGauge(std::int32_t errorCount, std::int32_t charsPassed) {
  if (charsPassed == 0) {
    return kGaugeMin;
  }
  // 10 errors in 80 characters give 100.0 - 25.0, so 75.
  return ClampGauge(100.0 - errorCount * 200.0 / charsPassed);
}

int SpeedGauge(std::int32_t charsPassed, Tick elapsedSeconds) {
  if (elapsedSeconds == 0) {
    return kGaugeMin;
  }
  return ClampGauge(charsPassed * 10.0 / elapsedSeconds);
}

double LiveAccuracy(std::int32_t errorCount, std::int32_t charsPassed) {
  if (charsPassed <= 0) {
    return 100.0;
  }
  // Can go below zero: 3 errors over 2 characters give -50.
  return 100.0 - errorCount * 100.0 / charsPassed;
}

double LiveWordsPerMinute(std::int32_t wordsTyped, Tick elapsedSeconds) {
  if (elapsedSeconds == 0) {
    return 0.0;
  }
  return wordsTyped * 60.0 / elapsedSeconds;
}

}  // namespace pellimore

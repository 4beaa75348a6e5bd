#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace pellimore {

// The three live gauges of the typing view run from 0 to 100.
inline constexpr int kGaugeMin = 0;
inline constexpr int kGaugeMax = 100;

// A gauge position clamped to kGaugeMin..kGaugeMax, as the gauge itself shows it.
int ClampGauge(double position);

// Whole seconds from `start` to `now`, rounded down; correct across a wrap of the tick count.
Tick ElapsedSeconds(Tick now, Tick start);

// The progress gauge: GetProgress's percentage, clamped.
int ProgressGauge(int progressPercent);

// The accuracy gauge: 100 - errors x 200 / characters passed, truncated toward zero and
// clamped. The live gauge counts each error twice (the summary's accuracy counts it once),
// so it empties once errors reach half the characters passed. 0 with no characters passed.
int AccuracyGauge(std::int32_t errorCount, std::int32_t charsPassed);

// The speed gauge: ten times the characters passed per second, truncated and clamped, so it
// is full at ten characters a second. 0 before the first whole second.
int SpeedGauge(std::int32_t charsPassed, Tick elapsedSeconds);

// The figures written beside the gauges. The accuracy in per cent, each error counted once
// (the gauge shows 2 x accuracy - 100 of it, so it is empty at 50 %); 100 with no character
// passed.
double LiveAccuracy(std::int32_t errorCount, std::int32_t charsPassed);

// Words per minute over the whole seconds elapsed, words counted as the summary counts them;
// 0 before the first whole second.
double LiveWordsPerMinute(std::int32_t wordsTyped, Tick elapsedSeconds);

}  // namespace pellimore

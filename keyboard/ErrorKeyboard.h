#pragma once

// Where the errors were: the figures of the key statistics gathered onto the keys that make
// each character, the colour of a key by its error rate or its time per press, and the keys
// missed most with what was typed in their place.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "exercise/KeyStatistics.h"
#include "keyboard/GuideDrawing.h"
#include "keyboard/GuideKeyboard.h"

namespace pellimore {

// What the error keyboard colours its keys by.
enum class ErrorMeasure { kErrorRate, kTimePerPress };

// The labels of the keys that have a value: black, the one text colour that reads at 4.5:1
// or better on every colour of the scale, its red end included.
inline constexpr Colour kErrorKeyText = RgbColour(0x00, 0x00, 0x00);

// At this error rate and above a key is drawn in the reddest colour.
inline constexpr double kWorstErrorRate = 0.25;
// The error keyboard names this many keys missed most, each with at most this many of the
// characters typed in its place.
inline constexpr int kWorstKeyCount = 5;
inline constexpr int kInsteadShown = 3;

// The figures of one key: the sum of the records of the characters it makes (for a
// character made with a dead key, the key struck last).
struct KeyFigures {
  std::int64_t correct = 0;
  std::int64_t errors = 0;
  std::int64_t totalTime = 0;
  std::int64_t untimed = 0;  // of `correct`, the presses with no time (KeyRecord::m_untimed)

  bool operator==(const KeyFigures&) const = default;
};

// One figure set per key of the keyboard.
std::vector<KeyFigures> FiguresByKey(const GuideKeyboard& keyboard, const CKeyStatistics& stats);

// The bounds of the colour scale: for the error rate 0 and kWorstErrorRate; for the time
// per press the fastest and the slowest key's mean, in milliseconds.
struct ErrorScale {
  ErrorMeasure measure = ErrorMeasure::kErrorRate;
  double low = 0;
  double high = kWorstErrorRate;
};

ErrorScale ScaleFor(ErrorMeasure measure, const std::vector<KeyFigures>& figures);

// The key's value on the measure, and whether it has one (a key never struck has neither;
// a key never struck right, or right only with no time before it, has no time per press).
bool KeyValue(const KeyFigures& figures, ErrorMeasure measure, double& value);

// The colour of a value on the scale: green at its low end through yellow to red at its
// high end.
Colour ScaleColour(const ErrorScale& scale, double value);

// The look of a key of the error keyboard: grey when it has no value.
KeyLook ErrorKeyLook(const KeyFigures& figures, const ErrorScale& scale,
                     const GuidePalette& palette = kLightGuidePalette);

// Draws the error keyboard: a caption naming the measure, every key in its colour, and the
// colour scale with its two ends where the guide has its legend.
void PaintErrorKeyboard(DrawingSurface& surface, const GuideKeyboard& keyboard,
                        const GuideMetrics& metrics, const CKeyStatistics& stats,
                        ErrorMeasure measure);

// The words at the two ends of the colour scale ("0%", "50% or more"; "120 ms", "480 ms").
std::string ScaleLowText(const ErrorScale& scale);
std::string ScaleHighText(const ErrorScale& scale);

// The caption of the error keyboard for a measure.
std::string ErrorCaption(ErrorMeasure measure);

// A key missed often, and what was typed in its place most often.
struct WorstKey {
  unsigned char ch = 0;
  std::int64_t errors = 0;
  std::int64_t strokes = 0;
  std::vector<std::pair<unsigned char, int>> instead;

  bool operator==(const WorstKey&) const = default;
};

// The kWorstKeyCount characters with the most errors (ties: the higher error rate, then the
// lower code), each with the kInsteadShown characters typed most often in its place (ties:
// the lower code).
std::vector<WorstKey> WorstKeys(const CKeyStatistics& stats);

// A typed character in words: "space", "Tab", "Ctrl+A" for the control codes, "Del", or the
// character itself.
std::string TypedName(unsigned char ch);

// "e: typed w 4×, r 2×" (Windows-1252 bytes); "e: 3 errors" when nothing typed instead
// was recorded.
std::string TypedInsteadLine(const WorstKey& key);

}  // namespace pellimore

#pragma once

#include <string>

#include "terminal/EventSource.h"
#include "terminal/ScreenText.h"

namespace pellimore {

// What the bar under the text shows, each value set at the moment the windowed program's
// bar would be set: the clock on each tick, the error count and the gauges after keys.
struct BarValues {
  int clockSeconds = 0;
  int errorCount = 0;
  int progress = 0;
  int speed = 0;
  int accuracy = 0;
  // The figures beside the gauges, where the bar has room for them, as the window names
  // its gauges: per cent of the text, words per minute, per cent right.
  int progressPercent = 0;
  int wordsPerMinute = 0;
  int accuracyPercent = 100;
};

// How the bar is drawn: large seven-segment digits in a five-row bar, or plain digits in
// a three-row one.
struct BarStyle {
  bool largeDigits = false;
  int digitPair = 0;  // the digits' red on black
  int gaugePair = 0;  // the filled part of a gauge
};

// The key that stops a running exercise, as the bar names it.
inline constexpr wint_t kStopKey = CtrlKey('E');
// The Stop button's label, "Stop ^E" in English.
std::wstring StopLabel();

int GaugeBarHeight(bool largeDigits);

// The narrowest terminal that has room for the bar.
int GaugeBarMinWidth(bool largeDigits);

// The clock as text, minutes:seconds with the blanking and the blinking colon of the
// digit display ("  :0 " at 0, " 1:05" at 65 seconds).
std::wstring ClockText(int seconds);

// The error count as three characters with leading blanks ("  7", " 40").
std::wstring ErrorText(int count);

// Draws the bar from row `top` across the screen; returns where the Stop button is.
CellRect DrawGaugeBar(const BarValues& values, const BarStyle& style, int top);

}  // namespace pellimore

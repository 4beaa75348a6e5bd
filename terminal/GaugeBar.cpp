#include "terminal/GaugeBar.h"

#include <algorithm>
#include <array>

#include "platform/Translate.h"
#include "terminal/Curses.h"
#include "terminal/SevenSegment.h"
#include "terminal/TerminalSession.h"
#include "view/ClockDigits.h"
#include "view/Gauges.h"

namespace pellimore {
namespace {

constexpr int kLargeHeight = 5;
constexpr int kPlainHeight = 3;
constexpr int kGap = 2;
// The gauges keep at least this width when the figures are shown beside them.
constexpr int kGaugeWidthBesideFigures = 10;
// Keeps the gauges readable: GaugeBarMinWidth reserves this much, and DrawGaugeBar never goes
// below it.
constexpr int kMinGaugeWidth = 10;
constexpr int kEighths = 8;

constexpr const char* kGaugeLabels[3] = {N_("Progress"), N_("Speed"), N_("Accuracy")};
// TRANSLATORS: the gauges' labels with their figures, where the bar has room for them: per
// cent of the text typed, words per minute, per cent typed right.
constexpr const char* kFigureLabels[3] = {N_("Progress %s%%"), N_("Speed %s wpm"),
                                          N_("Accuracy %s%%")};
// The widest figures the labels hold.
constexpr int kWidestFigures[3] = {100, 999, 100};

// Inner widths of the digit boxes: a space before and after every digit or colon.
constexpr int kClockInner = 4 * (kSegmentDigitWidth + 1) + 2 + 1;
constexpr int kErrorInner = 3 * (kSegmentDigitWidth + 1) + 1;
constexpr int kClockTextWidth = 5;  // "mm:ss"
constexpr int kErrorTextWidth = 3;  // "nnn"

wchar_t DigitChar(int index) {
  return index == kBlankDigit ? L' ' : static_cast<wchar_t>(L'0' + index);
}

// TRANSLATORS: the plain clock's and error count's labels, where the terminal is too small
// for the large digits: "Time   1:05", "Errors   7".
std::wstring TimeLabel() {
  return TranslatedCells(N_("Time"));
}
std::wstring ErrorsLabel() {
  return TranslatedCells(N_("Errors"));
}

// The columns before the plain clock and error count: the longer label, and a blank.
int PlainLabelWidth() {
  return std::max(CellWidth(TimeLabel()), CellWidth(ErrorsLabel()));
}

// "Time  mm:ss" over "Errors nnn", the clock's first digit standing for the blank.
int PlainDigitsWidth() {
  return PlainLabelWidth() + std::max(kClockTextWidth, 1 + kErrorTextWidth);
}

std::wstring GaugeLabel(int gauge, int figure, bool figures) {
  if (!figures) {
    return TranslatedCells(kGaugeLabels[gauge]);
  }
  return CellsFromUtf8(FillIn(Translate(kFigureLabels[gauge]), {UiNumber(figure, 0)}));
}

// The gauges' labels take the columns of the widest, and one blank before the button.
int LabelWidth(bool figures) {
  int width = 0;
  for (int gauge = 0; gauge < 3; ++gauge) {
    width = std::max(width, CellWidth(GaugeLabel(gauge, kWidestFigures[gauge], figures)));
  }
  return width + 1;
}

int StopWidth() {
  return ButtonWidth(StopLabel());
}

int FixedWidth(bool largeDigits) {
  const int left = largeDigits ? kClockInner + 2 : PlainDigitsWidth();
  const int right = largeDigits ? kErrorInner + 2 : 0;
  return 1 + left + kGap + LabelWidth(false) + kGap + StopWidth() + (right > 0 ? kGap + right : 0) +
         1;
}

void DrawGauge(int y, int x, int width, int position, const BarStyle& style) {
  const int eighths = std::clamp(position, kGaugeMin, kGaugeMax) * width * kEighths / kGaugeMax;
  static constexpr wchar_t kPartial[kEighths] = {L' ',      L'\u258F', L'\u258E', L'\u258D',
                                                 L'\u258C', L'\u258B', L'\u258A', L'\u2589'};
  std::wstring filled(eighths / kEighths, L'\u2588');
  if (eighths % kEighths != 0 && static_cast<int>(filled.size()) < width) {
    filled.push_back(kPartial[eighths % kEighths]);
  }
  SetStyle(stdscr, A_NORMAL, style.gaugePair);
  PutText(y, x, filled, width);
  SetStyle(stdscr, A_NORMAL, 0);
  const int rest = width - static_cast<int>(filled.size());
  if (rest > 0) {
    PutText(y, x + static_cast<int>(filled.size()), std::wstring(rest, L'\u2591'), rest);
  }
}

void DrawSegments(int top, int x, const std::array<std::wstring, kSegmentDigitHeight>& rows,
                  const BarStyle& style) {
  SetStyle(stdscr, A_BOLD, style.digitPair);
  for (int r = 0; r < kSegmentDigitHeight; ++r) {
    PutText(top + r, x, rows[r], CellWidth(rows[r]));
  }
  SetStyle(stdscr, A_NORMAL, 0);
}

// Paints the inside of a digit box black, the ground of the digit pictures.
void FillBox(int top, int x, int width, const BarStyle& style) {
  SetStyle(stdscr, A_NORMAL, style.digitPair);
  for (int r = 0; r < kSegmentDigitHeight; ++r) {
    mvhline(top + r, x, ' ', width);
  }
  SetStyle(stdscr, A_NORMAL, 0);
}

void DrawLargeClock(int top, int left, int seconds, const BarStyle& style) {
  const ClockDigits digits = ComputeClockDigits(seconds);
  DrawFrame(top, left, kLargeHeight, kClockInner + 2);
  // The fill must come before the digits, since it would blank them out; it also colours the gaps
  // between them.
  FillBox(top + 1, left + 1, kClockInner, style);
  int x = left + 2;
  for (int digit : {digits.tensOfMinutes, digits.minutes}) {
    DrawSegments(top + 1, x, SegmentDigitRows(digit), style);
    x += kSegmentDigitWidth + 1;
  }
  DrawSegments(top + 1, x, SegmentColonRows(digits.colonLit), style);
  // One cell for the colon and one for the space after it, the 2 in kClockInner.
  x += 2;
  for (int digit : {digits.tensOfSeconds, digits.seconds}) {
    DrawSegments(top + 1, x, SegmentDigitRows(digit), style);
    x += kSegmentDigitWidth + 1;
  }
}

void DrawLargeErrors(int top, int left, int count, const BarStyle& style) {
  const ErrorDigits digits = ComputeErrorDigits(count);
  DrawFrame(top, left, kLargeHeight, kErrorInner + 2);
  FillBox(top + 1, left + 1, kErrorInner, style);
  int x = left + 2;
  for (int digit : {digits.hundreds, digits.tens, digits.units}) {
    DrawSegments(top + 1, x, SegmentDigitRows(digit), style);
    x += kSegmentDigitWidth + 1;
  }
}

}  // namespace

int GaugeBarHeight(bool largeDigits) {
  return largeDigits ? kLargeHeight : kPlainHeight;
}

int GaugeBarMinWidth(bool largeDigits) {
  return FixedWidth(largeDigits) + kMinGaugeWidth;
}

std::wstring ClockText(int seconds) {
  const ClockDigits digits = ComputeClockDigits(seconds);
  return {DigitChar(digits.tensOfMinutes), DigitChar(digits.minutes), digits.colonLit ? L':' : L' ',
          DigitChar(digits.tensOfSeconds), DigitChar(digits.seconds)};
}

std::wstring ErrorText(int count) {
  const ErrorDigits digits = ComputeErrorDigits(count);
  return {DigitChar(digits.hundreds), DigitChar(digits.tens), DigitChar(digits.units)};
}

std::wstring StopLabel() {
  // TRANSLATORS: the Stop button of the typing screen, with the key that presses it.
  return CellsFromUtf8(FillIn(Translate(N_("Stop %s")), {"^E"}));
}

CellRect DrawGaugeBar(const BarValues& values, const BarStyle& style, int top) {
  const bool large = style.largeDigits;
  const int height = GaugeBarHeight(large);
  // The figures take cells from the gauges, where the gauges keep enough of them.
  const int extra = LabelWidth(true) - LabelWidth(false);
  const bool figures = COLS - FixedWidth(large) - extra >= kGaugeWidthBesideFigures;
  const int labelWidth = LabelWidth(figures);
  const int gaugeWidth = std::max(kMinGaugeWidth, COLS - FixedWidth(large) - (figures ? extra : 0));
  const int gaugeTop = large ? top + 1 : top;  // the three gauges, one a row

  int x = 1;
  if (large) {
    DrawLargeClock(top, x, values.clockSeconds, style);
    x += kClockInner + 2;
  } else {
    const int labels = PlainLabelWidth();
    PutText(top, x, PadToWidth(TimeLabel(), labels) + ClockText(values.clockSeconds),
            PlainDigitsWidth());
    PutText(top + 1, x, PadToWidth(ErrorsLabel(), labels + 1) + ErrorText(values.errorCount),
            PlainDigitsWidth());
    x += PlainDigitsWidth();
  }
  x += kGap;

  const int positions[3] = {values.progress, values.speed, values.accuracy};
  const int shown[3] = {values.progressPercent, values.wordsPerMinute, values.accuracyPercent};
  for (int i = 0; i < 3; ++i) {
    DrawGauge(gaugeTop + i, x, gaugeWidth, positions[i], style);
    PutText(gaugeTop + i, x + gaugeWidth + 1, GaugeLabel(i, shown[i], figures), labelWidth);
  }
  x += gaugeWidth + 1 + labelWidth + kGap - 1;

  const int stopY = top + height / 2;
  const std::wstring stopLabel = StopLabel();
  const ButtonFace stopButton[] = {{stopLabel}};
  const CellRect stop = DrawButtonRow(stopY, x, stopButton)[0];
  x += stop.width + kGap;

  if (large) {
    DrawLargeErrors(top, x, values.errorCount, style);
  }
  return stop;
}

}  // namespace pellimore

#include "keyboard/ErrorKeyboard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

// The multiplication sign of Windows-1252.
constexpr char kTimes = '\xD7';
// The colour scale has this many steps in the legend.
constexpr int kScaleSteps = 8;

constexpr Colour kScaleLow = RgbColour(0x66, 0xCC, 0x66);
constexpr Colour kScaleMiddle = RgbColour(0xFF, 0xE0, 0x4D);
constexpr Colour kScaleHigh = RgbColour(0xE5, 0x39, 0x35);

// Blends each of the three colour bytes on its own and rounds it: 0x66 (102) to 0xFF (255) at t =
// 0.5 is 178.5, stored as 179. t must lie in 0 to 1, or a byte could spill into its neighbour.
Colour Mix(Colour from, Colour to, double t) {
  Colour mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = static_cast<double>((from >> shift) & 0xFF);
    const double b = static_cast<double>((to >> shift) & 0xFF);
    mixed |= static_cast<Colour>(std::lround(a + (b - a) * t)) << shift;
  }
  return mixed;
}

// Takes a fraction, not a percentage: 0.126 gives "13%".
std::string Percent(double rate) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f%%", rate * 100);
  return buffer;
}

std::string Milliseconds(double ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", ms);
  // TRANSLATORS: a time in whole milliseconds, at the end of the report's keyboard scale.
  return Utf8ToCp1252(FillIn(Translate("%s ms"), {buffer}));
}

// Words of the keyboard pictures in the user's language, as Windows-1252 bytes.
std::string Words(const char* text) {
  return TranslateCp1252(text);
}

}  // namespace

// The result runs parallel to the keyboard's keys, and a key without strokes keeps its initial
// figures. Characters made on one key are added together, so a rate or mean taken later weighs
// each by its strokes.
std::vector<KeyFigures> FiguresByKey(const GuideKeyboard& keyboard, const CKeyStatistics& stats) {
  std::vector<KeyFigures> figures(keyboard.m_keys.size());
  for (int code = 0; code < static_cast<int>(stats.m_records.size()); ++code) {
    const KeyRecord& record = stats.m_records[static_cast<std::size_t>(code)];
    if (record.m_correct == 0 && record.m_errors == 0) {
      continue;
    }
    const int key = keyboard.StrokesFor(static_cast<unsigned char>(code)).stroke.key;
    // A character this keyboard has no key for is left out of the picture.
    if (key < 0) {
      continue;
    }
    KeyFigures& f = figures[static_cast<std::size_t>(key)];
    f.correct += record.m_correct;
    f.errors += record.m_errors;
    f.totalTime += record.m_totalTime;
    f.untimed += record.m_untimed;
  }
  return figures;
}

// Returns false and leaves the value alone when there is nothing to divide by. With 18 correct and
// 2 errors the rate is 2 / 20 = 0.1; with 10 correct, 1 of them untimed, and 1800 ms in total, the
// time is 1800 / 9 = 200 ms.
bool KeyValue(const KeyFigures& figures, ErrorMeasure measure, double& value) {
  if (measure == ErrorMeasure::kErrorRate) {
    const std::int64_t strokes = figures.correct + figures.errors;
    if (strokes <= 0) {
      return false;
    }
    value = static_cast<double>(figures.errors) / static_cast<double>(strokes);
    return true;
  }
  // A press with no time before it (the first key of the exercise) is no press of 0 ms.
  const std::int64_t timed = figures.correct - figures.untimed;
  if (timed <= 0) {
    return false;
  }
  value = static_cast<double>(figures.totalTime) / static_cast<double>(timed);
  return true;
}

// Error rates get fixed ends, so a colour means the same rate in any set of statistics. Times run
// from the fastest to the slowest key that has a value; with none, both ends stay 0.
ErrorScale ScaleFor(ErrorMeasure measure, const std::vector<KeyFigures>& figures) {
  if (measure == ErrorMeasure::kErrorRate) {
    return {.measure = measure, .low = 0, .high = kWorstErrorRate};
  }
  ErrorScale scale{.measure = measure, .low = 0, .high = 0};
  bool any = false;
  for (const KeyFigures& f : figures) {
    double value = 0;
    if (KeyValue(f, measure, value)) {
      // The first value sets both ends; compared with the initial 0, the low end would never rise
      // above it.
      scale.low = any ? std::min(scale.low, value) : value;
      scale.high = any ? std::max(scale.high, value) : value;
      any = true;
    }
  }
  return scale;
}

// Runs from green through yellow to red, with values beyond the ends held at them. On a scale of
// 100 to 300, 150 gives t = 0.25, halfway from green to yellow. When both ends are equal, as with
// a single timed key, the division is skipped and that value is green.
Colour ScaleColour(const ErrorScale& scale, double value) {
  const double span = scale.high - scale.low;
  const double t =
      span > 0 ? std::clamp((value - scale.low) / span, 0.0, 1.0) : (value > scale.low ? 1.0 : 0.0);
  return t <= 0.5 ? Mix(kScaleLow, kScaleMiddle, t * 2) : Mix(kScaleMiddle, kScaleHigh, t * 2 - 1);
}

KeyLook ErrorKeyLook(const KeyFigures& figures, const ErrorScale& scale,
                     const GuidePalette& palette) {
  double value = 0;
  if (!KeyValue(figures, scale.measure, value)) {
    return {.fill = palette.unassignedKey, .text = palette.text, .border = palette.keyBorder};
  }
  // The scale's colours are light on either ground: their labels stay dark.
  return {.fill = ScaleColour(scale, value),
          .text = kErrorKeyText,
          .border = palette.keyBorder,
          .borderWidth = 1};
}

std::string ErrorCaption(ErrorMeasure measure) {
  return measure == ErrorMeasure::kErrorRate ? Words(N_("Error rate per key"))
                                             : Words(N_("Time per press of each key"));
}

void PaintErrorKeyboard(DrawingSurface& surface, const GuideKeyboard& keyboard,
                        const GuideMetrics& metrics, const CKeyStatistics& stats,
                        ErrorMeasure measure) {
  surface.FillRect(surface.GetClipBox(), metrics.palette->background);
  DrawCaption(surface, metrics, ErrorCaption(measure));
  const std::vector<KeyFigures> figures = FiguresByKey(keyboard, stats);
  const ErrorScale scale = ScaleFor(measure, figures);
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    DrawKey(surface, metrics, keyboard.m_keys[i],
            ErrorKeyLook(figures[i], scale, *metrics.palette));
  }

  // The scale: its low end in words, the steps of colour, its high end.
  const std::string low = ScaleLowText(scale);
  const std::string high = ScaleHighText(scale);
  const int top = metrics.legendTop;
  const int height = metrics.legendRowHeight - metrics.gap;
  const int textY = top + (height - surface.GetTextExtent("Ag").cy) / 2;
  int x = metrics.margin;
  surface.TextOut(x, textY, low, metrics.palette->text, metrics.palette->background);
  x += surface.GetTextExtent(low).cx + metrics.margin;
  for (int step = 0; step < kScaleSteps; ++step) {
    const double value = scale.low + (scale.high - scale.low) * step / (kScaleSteps - 1);
    surface.FillRect({x, top, x + height, top + height}, ScaleColour(scale, value));
    x += height;
  }
  x += metrics.margin;
  surface.TextOut(x, textY, high, metrics.palette->text, metrics.palette->background);
  x += surface.GetTextExtent(high).cx + 2 * metrics.margin;
  surface.FillRect({x, top, x + height, top + height}, metrics.palette->unassignedKey);
  x += height + metrics.margin;
  surface.TextOut(x, textY, Utf8ToCp1252(TranslateIn("key", "not typed")), metrics.palette->text,
                  metrics.palette->background);
}

std::string ScaleLowText(const ErrorScale& scale) {
  return scale.measure == ErrorMeasure::kErrorRate ? Percent(scale.low) : Milliseconds(scale.low);
}

std::string ScaleHighText(const ErrorScale& scale) {
  return scale.measure == ErrorMeasure::kErrorRate
             // TRANSLATORS: the top of the report's colour scale, "25% or more".
             ? Utf8ToCp1252(FillIn(Translate("%s or more"), {Percent(scale.high)}))
             : Milliseconds(scale.high);
}

// Counts by character, not by key, and skips those without errors, so the list may be short or
// empty.
std::vector<WorstKey> WorstKeys(const CKeyStatistics& stats) {
  std::vector<WorstKey> keys;
  for (int code = 0; code < static_cast<int>(stats.m_records.size()); ++code) {
    const KeyRecord& record = stats.m_records[static_cast<std::size_t>(code)];
    if (record.m_errors <= 0) {
      continue;
    }
    WorstKey key{.ch = static_cast<unsigned char>(code),
                 .errors = record.m_errors,
                 .strokes = static_cast<std::int64_t>(record.m_correct) + record.m_errors,
                 .instead = {}};
    const auto& counts = record.m_typedInstead.m_counts;
    for (int typed = 0; typed < static_cast<int>(counts.size()); ++typed) {
      if (counts[static_cast<std::size_t>(typed)] > 0) {
        key.instead.emplace_back(static_cast<unsigned char>(typed),
                                 counts[static_cast<std::size_t>(typed)]);
      }
    }
    // Equal counts keep the ascending code order of the scan. Sorting has to come before the cut,
    // or frequent mistakes with high codes could be lost.
    std::stable_sort(key.instead.begin(), key.instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (key.instead.size() > static_cast<std::size_t>(kInsteadShown)) {
      key.instead.resize(kInsteadShown);
    }
    keys.push_back(std::move(key));
  }
  // More errors first; then the larger share of the key's strokes (a * d > c * b compares
  // a/b with c/d without rounding); then the lower code, which the scan order already gives.
  std::stable_sort(keys.begin(), keys.end(), [](const WorstKey& a, const WorstKey& b) {
    if (a.errors != b.errors) {
      return a.errors > b.errors;
    }
    // The errors are equal here, so fewer strokes rank first: 5 errors in 20 strokes come before 5
    // in 50, as 5 * 50 > 5 * 20.
    return a.errors * b.strokes > b.errors * a.strokes;
  });
  if (keys.size() > static_cast<std::size_t>(kWorstKeyCount)) {
    keys.resize(kWorstKeyCount);
  }
  return keys;
}

std::string TypedName(unsigned char ch) {
  constexpr unsigned char kTab = 9;
  constexpr unsigned char kDelete = 0x7F;
  constexpr unsigned char kControlLetters = 0x40;
  if (ch == ' ') {
    return Utf8ToCp1252(TranslateIn("character", "space"));
  }
  if (ch == kTab) {
    // TRANSLATORS: keys named in the report's list of keys missed most, as a keyboard of your
    // language prints them ("Strg+%s" in German).
    return Utf8ToCp1252(TranslateIn("key", "Tab"));
  }
  if (ch < ' ') {
    return Utf8ToCp1252(FillIn(TranslateIn("key", "Ctrl+%s"),
                               {std::string(1, static_cast<char>(ch + kControlLetters))}));
  }
  if (ch == kDelete) {
    return Utf8ToCp1252(TranslateIn("key", "Del"));
  }
  return std::string(1, static_cast<char>(ch));
}

std::string TypedInsteadLine(const WorstKey& key) {
  const std::string name = Cp1252ToUtf8(TypedName(key.ch));
  if (key.instead.empty()) {
    // TRANSLATORS: a key missed, in the report's list: %1$s the key, %2$s the errors.
    return Utf8ToCp1252(FillIn(
        TranslatePlural("%s: %s error", "%s: %s errors", static_cast<unsigned long>(key.errors)),
        {name, std::to_string(key.errors)}));
  }
  std::string instead;
  for (std::size_t i = 0; i < key.instead.size(); ++i) {
    if (i > 0) {
      instead += Words(N_(", "));
    }
    instead +=
        TypedName(key.instead[i].first) + " " + std::to_string(key.instead[i].second) + kTimes;
  }
  // TRANSLATORS: a key missed, in the report's list: %1$s the key, %2$s what was typed in
  // its place and how often ("e 3×, r 1×").
  return Utf8ToCp1252(FillIn(Translate("%s: typed %s"), {name, Cp1252ToUtf8(instead)}));
}

}  // namespace pellimore

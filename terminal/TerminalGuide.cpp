#include "terminal/TerminalGuide.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "keyboard/GuideDrawing.h"
#include "platform/CodePage.h"
#include "platform/Translate.h"
#include "terminal/Curses.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

// The blank line between the keys and the gauge bar.
constexpr int kGapLines = 1;
// The legend under the keys.
constexpr int kLegendLines = 1;
// Steps of colour the error keyboard's legend shows between the ends of its scale.
constexpr int kScaleSteps = 8;

// A swatch of colour, one cell, in the legends.
void PutSwatch(TerminalSession& terminal, int y, int x, Colour colour) {
  SetStyle(stdscr, A_NORMAL, terminal.Pair(kGuideText, colour));
  mvaddnwstr(y, x, L" ", 1);
  SetStyle(stdscr, A_NORMAL, 0);
}

// The legend's words: the hands, and each finger's short name, or none for the right hand's
// where the whole legend does not fit (its colours mirror the left hand's).
struct FingerLegend {
  std::wstring hands[3];  // before the left hand, the right hand and the thumb
  std::wstring names[kGuideFingers];
  int Width() const {
    int width = 0;
    for (const std::wstring& hand : hands) {
      width += CellWidth(hand);
    }
    for (const std::wstring& name : names) {
      width += 1 + CellWidth(name);
    }
    return width;
  }
};

FingerLegend LegendWords(bool rightHandNamed) {
  // TRANSLATORS: the short names of the fingers in the legend under the keyboard guide,
  // after a swatch of each finger's colour: "Left ■little ■ring ■middle ■index  Right ■index".
  static constexpr const char* kShortNames[kGuideFingers] = {
      N_("little"), N_("ring"), N_("middle"), N_("index"), N_("index"),
      N_("middle"), N_("ring"), N_("little"), N_("thumb")};
  FingerLegend legend;
  // TRANSLATORS: the hands in the legend under the keyboard guide.
  legend.hands[0] = TranslatedCells(N_("Left")) + L" ";
  legend.hands[1] = L" " + TranslatedCells(N_("Right")) + L" ";
  legend.hands[2] = L" ";
  for (int finger = 0; finger < kGuideFingers; ++finger) {
    const bool named = rightHandNamed || finger < kGuideFingers / 2 || finger == kThumb;
    legend.names[finger] = named ? TranslatedCells(kShortNames[finger]) + L" " : std::wstring();
  }
  return legend;
}

// Which finger strikes a key, by colour: "Left ■little ■ring ■middle ■index  Right ■index ...";
// on a terminal without colour, what reverse video and underline stand for.
void DrawFingerLegend(TerminalSession& terminal, int y, int left) {
  if (terminal.depth() == ColourDepth::kMonochrome) {
    const std::wstring legend = TranslatedCells(
        N_("reverse: the key to strike, and Shift to hold; underline: a dead key first"));
    PutText(y, std::min(left, std::max(0, COLS - CellWidth(legend))), legend, COLS);
    return;
  }
  // Where the legend is wider than the guide it starts further left, and without room for
  // it the right hand's fingers go without their names.
  FingerLegend legend = LegendWords(true);
  if (legend.Width() > COLS) {
    legend = LegendWords(false);
  }
  int x = std::min(left, std::max(0, COLS - legend.Width()));
  for (int finger = 0; finger < kGuideFingers && x < COLS - 2; ++finger) {
    if (finger == 0 || finger == kGuideFingers / 2 || finger == kThumb) {
      const std::wstring& hand = legend.hands[finger == 0 ? 0 : finger == kThumb ? 2 : 1];
      x += PutText(y, x, hand, COLS - x);
    }
    PutSwatch(terminal, y, x, FingerColour(finger));
    x += 1;
    x += PutText(y, x, legend.names[finger], COLS - x);
  }
}

struct CellStyle {
  attr_t attributes = A_NORMAL;
  int pair = 0;
};

// How a key in a state of light is drawn: the window's colours where the terminal has
// colour, otherwise reverse video for the key to strike and the keys to hold, underlined
// for a dead key to strike first and for the key that also does.
CellStyle StyleFor(TerminalSession& terminal, const GuideKey& key, KeyLight light,
                   const Colour* tint = nullptr) {
  const bool colour = terminal.depth() != ColourDepth::kMonochrome;
  const int finger = key.finger != kNoFinger ? key.finger : kThumb;
  switch (light) {
    case KeyLight::kStrike:
      return colour ? CellStyle{A_BOLD, terminal.Pair(kGuideLitText, FingerColour(finger))}
                    : CellStyle{A_REVERSE | A_BOLD, 0};
    case KeyLight::kHold:
      return colour ? CellStyle{A_BOLD, terminal.Pair(kGuideLitText, kHoldKey)}
                    : CellStyle{A_REVERSE, 0};
    case KeyLight::kFirst:
      return colour ? CellStyle{A_BOLD, terminal.Pair(kGuideText, kDeadKeyFirst)}
                    : CellStyle{A_REVERSE | A_UNDERLINE, 0};
    case KeyLight::kAlso:
      return colour ? CellStyle{A_UNDERLINE, terminal.Pair(FingerColour(finger), kGuideBackground)}
                    : CellStyle{A_UNDERLINE, 0};
    case KeyLight::kOff:
      break;
  }
  return colour ? CellStyle{A_NORMAL,
                            terminal.Pair(kGuideText,
                                          tint != nullptr ? *tint : PaleFingerColour(key.finger))}
                : CellStyle{A_NORMAL, 0};
}

// Draws one cell fewer than the place is wide, which leaves a plain column between neighbours: at
// width 4 the label "A" becomes "A" and two blanks, and a longer label is cut to three characters.
void PutKey(const CompactKey& place, const std::string& label, const CellStyle& style, int top,
            int left) {
  std::string cells = label;
  // Sizing comes before the conversion because in CP1252 one byte is one character. The floor of 0
  // keeps a negative width from becoming a huge unsigned size.
  cells.resize(static_cast<std::size_t>(std::max(place.width - 1, 0)), ' ');
  SetStyle(stdscr, style.attributes, style.pair);
  PutText(top + place.line, left + place.column, CellsFromCp1252(cells), place.width - 1);
  // Back to plain, or text written later would take on this key's colours.
  SetStyle(stdscr, A_NORMAL, 0);
}

}  // namespace

int TerminalGuide::ErrorsHeight(const CKeyStatistics& stats) const {
  const int worst = static_cast<int>(WorstKeys(stats).size());
  return kCompactCaptionLines + (m_keyboard.HasKeys() ? m_layout.lines : 0) + kLegendLines + 1 +
         worst;
}

void TerminalGuide::DrawErrorLegend(TerminalSession& terminal, const CKeyStatistics& stats,
                                    ErrorMeasure measure, int y, int left) const {
  const ErrorScale scale = ScaleFor(measure, FiguresByKey(m_keyboard, stats));
  if (terminal.depth() == ColourDepth::kMonochrome) {
    const double middle = (scale.low + scale.high) / 2;
    const std::string past = ScaleLowText({.measure = measure, .low = middle});
    // TRANSLATORS: the legend of the error keyboard without colour; %s is a figure, as
    // "10 %" or "250 ms".
    PutText(y, left,
            CellsFromUtf8(
                FillIn(Translate(N_("reverse: above %s   dim: not typed")), {Cp1252ToUtf8(past)})),
            COLS - left);
    return;
  }
  int x = left;
  x += PutText(y, x, CellsFromCp1252(ScaleLowText(scale)) + L" ", COLS - x);
  for (int step = 0; step < kScaleSteps && x < COLS; ++step) {
    const double value = scale.low + (scale.high - scale.low) * step / (kScaleSteps - 1);
    PutSwatch(terminal, y, x++, ScaleColour(scale, value));
  }
  x += PutText(y, x, L" " + CellsFromCp1252(ScaleHighText(scale)) + L"   ", COLS - x);
  if (x < COLS) {
    PutSwatch(terminal, y, x++, kUnassignedKey);
  }
  // TRANSLATORS: after the swatch of the keys not typed, in the error keyboard's legend.
  PutText(y, x, L" " + TranslatedCells(N_("not typed")), COLS - x);
}

void TerminalGuide::DrawErrors(TerminalSession& terminal, const CKeyStatistics& stats,
                               ErrorMeasure measure, int top) const {
  const bool colour = terminal.depth() != ColourDepth::kMonochrome;
  const int left = std::max(0, (COLS - std::max(m_layout.columns, 1)) / 2);
  int y = top;
  // TRANSLATORS: after the error keyboard's caption: the key T shows the other measure.
  const std::wstring caption =
      CellsFromCp1252(ErrorCaption(measure)) + L"  (" +
      KeyHintText(
          {"T", measure == ErrorMeasure::kErrorRate ? N_("time per press") : N_("error rate")}) +
      L")";
  PutText(y, left, caption, COLS - left);
  y += kCompactCaptionLines;
  if (m_keyboard.HasKeys()) {
    const std::vector<KeyFigures> figures = FiguresByKey(m_keyboard, stats);
    const ErrorScale scale = ScaleFor(measure, figures);
    auto style = [&](std::size_t key) {
      double value = 0;
      if (!KeyValue(figures[key], measure, value)) {
        return colour ? CellStyle{A_NORMAL, terminal.Pair(kGuideText, kUnassignedKey)}
                      : CellStyle{A_DIM, 0};
      }
      if (colour) {
        return CellStyle{A_NORMAL, terminal.Pair(kGuideText, ScaleColour(scale, value))};
      }
      // Without colour only the keys past the middle of the scale stand out.
      return CellStyle{value > (scale.low + scale.high) / 2 ? A_REVERSE : A_NORMAL, 0};
    };
    for (std::size_t i = 0; i < m_layout.keys.size(); ++i) {
      PutKey(m_layout.keys[i], m_layout.keys[i].label, style(i), y, left);
    }
    for (std::size_t i = 0; i < m_layout.extra.size(); ++i) {
      PutKey(m_layout.extra[i], "", style(static_cast<std::size_t>(m_layout.extraOf[i])), y, left);
    }
    y += m_layout.lines;
  }
  DrawErrorLegend(terminal, stats, measure, y++, left);
  const std::vector<WorstKey> worst = WorstKeys(stats);
  PutText(y++, left,
          TranslatedCells(worst.empty() ? N_("No key was missed.") : N_("Keys missed most:")),
          COLS - left);
  for (const WorstKey& key : worst) {
    PutText(y++, left + 2, CellsFromCp1252(TypedInsteadLine(key)), COLS - left - 2);
  }
}

void TerminalGuide::SetKeyboard(GuideKeyboard keyboard) {
  m_keyboard = std::move(keyboard);
  // Laid out from the member, since the parameter has been moved from.
  m_layout = LayOutCompact(m_keyboard);
}

int TerminalGuide::Height() const {
  return m_layout.TotalLines() + (m_keyboard.HasKeys() ? kLegendLines : 0) + kGapLines;
}

void TerminalGuide::DrawCaption(const NextCharacter& next, int top) const {
  const GuideState state = GuideFor(m_keyboard, next);
  const int left = std::max(0, (COLS - std::max(m_layout.columns, 1)) / 2);
  PutText(top, left, CellsFromCp1252(DescribeGuide(m_keyboard, state)), COLS - left);
}

int TerminalGuide::Width() const {
  return m_layout.columns;
}

void TerminalGuide::Draw(TerminalSession& terminal, const NextCharacter& next, int top) const {
  const GuideState state = GuideFor(m_keyboard, next);
  const int left = std::max(0, (COLS - std::max(m_layout.columns, 1)) / 2);
  const std::wstring caption = CellsFromCp1252(DescribeGuide(m_keyboard, state));
  PutText(top, left, caption, COLS - left);
  const int keysTop = top + kCompactCaptionLines;
  for (std::size_t i = 0; i < m_layout.keys.size(); ++i) {
    const GuideKey& key = m_keyboard.m_keys[i];
    const KeyLight light = i < state.lights.size() ? state.lights[i] : KeyLight::kOff;
    const Colour* tint = i < m_tints.size() ? &m_tints[i] : nullptr;
    PutKey(m_layout.keys[i], m_layout.keys[i].label, StyleFor(terminal, key, light, tint), keysTop,
           left);
  }
  for (std::size_t i = 0; i < m_layout.extra.size(); ++i) {
    const auto key = static_cast<std::size_t>(m_layout.extraOf[i]);
    const KeyLight light = key < state.lights.size() ? state.lights[key] : KeyLight::kOff;
    const Colour* tint = key < m_tints.size() ? &m_tints[key] : nullptr;
    PutKey(m_layout.extra[i], "", StyleFor(terminal, m_keyboard.m_keys[key], light, tint), keysTop,
           left);
  }
  if (m_keyboard.HasKeys()) {
    DrawFingerLegend(terminal, keysTop + m_layout.lines, left);
  }
}

}  // namespace pellimore

/*
 * Puts a compact keyboard on the curses screen, either lit for the next character or coloured by
 * error figures. SetKeyboard stores the keyboard together with the layout computed from it, and
 * both drawings walk that layout, choose a style for each place and hand it to PutKey. Places and
 * keys are matched by index alone, so the layout, the keyboard, the lights and the figures have to
 * keep the same key order.
 */
#include "terminal/TerminalGuide.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "keyboard/GuideDrawing.h"
#include "terminal/Curses.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

// The blank line between the keys and the gauge bar.
constexpr int kGapLines = 1;

struct CellStyle {
  attr_t attributes = A_NORMAL;
  int pair = 0;
};

// How a key in a state of light is drawn: the window's colours where the terminal has
// colour, otherwise reverse video for the key to strike and the keys to hold, underlined
// for a dead key to strike first and for the key that also does.
CellStyle StyleFor(TerminalSession& terminal, const GuideKey& key, KeyLight light) {
  const bool colour = terminal.depth() != ColourDepth::kMonochrome;
  // A lit key without a finger borrows the thumb's colour. The unlit case at the end passes
  // key.finger on unchanged.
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
      // The reverse of the strike colouring: the finger's colour goes to the text and the guide's
      // background stays behind it.
      return colour ? CellStyle{A_UNDERLINE, terminal.Pair(FingerColour(finger), kGuideBackground)}
                    : CellStyle{A_UNDERLINE, 0};
    case KeyLight::kOff:
      break;
  }
  return colour ? CellStyle{A_NORMAL, terminal.Pair(kGuideText, PaleFingerColour(key.finger))}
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

// Has to count the same lines that DrawErrors writes: the 1 is the heading, which is there even
// when no key was missed.
int TerminalGuide::ErrorsHeight(const CKeyStatistics& stats) const {
  const int worst = static_cast<int>(WorstKeys(stats).size());
  return kCompactCaptionLines + (m_keyboard.HasKeys() ? m_layout.lines : 0) + 1 + worst;
}

void TerminalGuide::DrawErrors(TerminalSession& terminal, const CKeyStatistics& stats,
                               ErrorMeasure measure, int top) const {
  const bool colour = terminal.depth() != ColourDepth::kMonochrome;
  // Centres the keys: 60 columns on a screen of 80 start at column 10, and a layout wider than the
  // screen starts at 0.
  const int left = std::max(0, (COLS - std::max(m_layout.columns, 1)) / 2);
  int y = top;
  const std::string caption =
      ErrorCaption(measure) +
      (measure == ErrorMeasure::kErrorRate ? "  (T: time per press)" : "  (T: error rate)");
  PutText(y, left, CellsFromCp1252(caption), COLS - left);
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
        // On a scale from 0 to 10, a value of 6 is reversed and 5 is not.
        return CellStyle{A_NORMAL, terminal.Pair(kGuideText, ScaleColour(scale, value))};
      }
      // Without colour only the keys past the middle of the scale stand out.
      return CellStyle{value > (scale.low + scale.high) / 2 ? A_REVERSE : A_NORMAL, 0};
    };
    for (std::size_t i = 0; i < m_layout.keys.size(); ++i) {
      PutKey(m_layout.keys[i], m_layout.keys[i].label, style(i), y, left);
    }
    for (std::size_t i = 0; i < m_layout.extra.size(); ++i) {
      // An extra place has no label and takes the style of the key it belongs to, so both parts
      // look like one key.
      PutKey(m_layout.extra[i], "", style(static_cast<std::size_t>(m_layout.extraOf[i])), y, left);
    }
    y += m_layout.lines;
  }
  const std::vector<WorstKey> worst = WorstKeys(stats);
  PutText(y++, left, worst.empty() ? L"No key was missed." : L"Keys missed most:", COLS - left);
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
  return m_layout.TotalLines() + kGapLines;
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
    // A key beyond the end of the lights counts as unlit.
    const KeyLight light = i < state.lights.size() ? state.lights[i] : KeyLight::kOff;
    PutKey(m_layout.keys[i], m_layout.keys[i].label, StyleFor(terminal, key, light), keysTop, left);
  }
  for (std::size_t i = 0; i < m_layout.extra.size(); ++i) {
    const auto key = static_cast<std::size_t>(m_layout.extraOf[i]);
    const KeyLight light = key < state.lights.size() ? state.lights[key] : KeyLight::kOff;
    PutKey(m_layout.extra[i], "", StyleFor(terminal, m_keyboard.m_keys[key], light), keysTop, left);
  }
}

}  // namespace pellimore

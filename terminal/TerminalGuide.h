#pragma once

#include <vector>

#include "exercise/KeyStatistics.h"
#include "keyboard/CompactGuide.h"
#include "keyboard/ErrorKeyboard.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyGuide.h"
#include "terminal/TerminalSession.h"

namespace pellimore {

// The keyboard guide of the typing screen: the compact keyboard under the text, with the
// next key and its finger lit, in colour where the terminal has it and in reverse video
// where not. The screen is drawn whole at every key; curses sends the cells that changed.
class TerminalGuide {
 public:
  void SetKeyboard(GuideKeyboard keyboard);
  // The colour of each unlit key, by its index (practice's colours by confidence); empty:
  // each finger's pale tint.
  void SetTints(std::vector<Colour> tints) { m_tints = std::move(tints); }

  // Lines the guide takes under the text: the caption, the rows of keys, the legend of the
  // fingers' colours and a blank line.
  int Height() const;
  // Draws only the caption line, the guide in words ("Next: f, left index finger"), where
  // the keys do not fit.
  void DrawCaption(const NextCharacter& next, int top) const;
  // Columns the keys need.
  int Width() const;

  // Draws the guide for what the exercise expects next, from line `top`, centred.
  void Draw(TerminalSession& terminal, const NextCharacter& next, int top) const;

  // Lines the error keyboard takes: a caption, the rows of keys, the legend of its colours,
  // and the keys missed most under a heading.
  int ErrorsHeight(const CKeyStatistics& stats) const;
  // Draws where the errors were from line `top`: each key in the colour of its error rate
  // or time per press (without colour: keys with errors in reverse video, the never-struck
  // dim), then the keys missed most with what was typed in their place.
  void DrawErrors(TerminalSession& terminal, const CKeyStatistics& stats, ErrorMeasure measure,
                  int top) const;

 private:
  void DrawErrorLegend(TerminalSession& terminal, const CKeyStatistics& stats, ErrorMeasure measure,
                       int y, int left) const;

  GuideKeyboard m_keyboard;
  CompactLayout m_layout;
  std::vector<Colour> m_tints;
};

}  // namespace pellimore

#pragma once

// The layout and drawing of the exercise text in the typing view: where each row stands,
// the colour of every typed character, the caret and the size of the scrollable document.
// Everything is drawn on a DrawingSurface, so these rules know no widget.

#include <cstddef>
#include <string_view>

#include "drawing/DrawingSurface.h"
#include "exercise/TypingExercise.h"
#include "settings/Settings.h"

namespace pellimore {

// The text origin: the left and top margins of the document.
inline constexpr int kTextLeft = 70;
inline constexpr int kTextTop = 80;

// The scrollable document is this wide, whatever the length of a line, and at least this high.
inline constexpr int kDocumentWidth = 750;
inline constexpr int kMinDocumentHeight = 600;

// The caret's serifs reach this far to either side of it.
inline constexpr int kCaretSerifHalfWidth = 5;

// The caret's colour, and the colour value that asks DrawCaret to erase it instead.
inline constexpr Colour kCaretColour = 0x000088;
// On a dark background the dark red caret would be lost: there it is a light yellow.
inline constexpr Colour kCaretOnDark = RgbColour(0xFF, 0xE0, 0x66);
// The caret's colour on `background`.
Colour CaretColourOn(Colour background);
inline constexpr Colour kEraseCaret = 0xFFFFFF;

// A typed character that differs from the source and is a space shows as this.
inline constexpr char kWrongSpaceMark = '_';

// A source line that ends with a space asks for a keystroke there that nothing would show.
// Until that space is typed its cell holds this mark, the middle dot, in a colour halfway
// between the source colour and the background.
inline constexpr char kLineEndMark = '\xB7';

// The row spacing is the height of these characters, which reach from the highest ascender
// to the lowest descender.
inline constexpr std::string_view kLineHeightSample = "AgfylQ";

// The measuring font: the face and size (tenths of a point) the row spacing is taken from.
inline constexpr const char* kMeasuringFontFace = "MS Serif";
inline constexpr int kMeasuringFontTenths = 180;
// The typing size the measuring font's height is the row spacing of: 14-point text on rows
// as high as 18-point serif. At any other size the spacing is scaled with it, so that a
// smaller text has closer rows and a shorter caret, and a larger one wider rows.
inline constexpr int kMeasuredTextTenths = 140;

// Where the caret stands, in pixels from the text origin.
struct CaretPosition {
  int x = 0;
  int y = 0;

  bool operator==(const CaretPosition&) const = default;
};

// The figures of the view's layout of an exercise, which the rules below measure and keep:
// the row spacing, and where the caret was last drawn (from the text origin). They belong
// to the view that draws, never to the exercise.
struct TextLayout {
  int lineHeight = -1;  // -1 until measured
  int caretX = 0;
  int caretY = 0;
};

// The size of the scrollable document.
struct LayoutSize {
  int width = 0;
  int height = 0;

  bool operator==(const LayoutSize&) const = default;
};

// The colour of the line-end mark: each of its channels halfway between col_srce and
// col_bgnd, rounded up.
Colour LineEndMarkColour(const CSettings& settings);

// Where a row shows the line-end mark: the index of the source line's last character when
// that is a space still to be typed (the typed line is shorter than the source), otherwise
// npos. Once typed, the cell follows the rules of any typed character.
std::size_t LineEndMarkColumn(std::string_view source, std::size_t typedLength);

// The row spacing for text of `textTenths` tenths of a point: the height of the sample in
// the measuring font, scaled from kMeasuredTextTenths to that size (rounded to the nearest
// pixel), or the sample's height in the typing font itself when that is taller, so that rows
// never overlap. A size of 0 or less (the platform's own size) takes the measuring font's
// height as it is. Never below one pixel.
int RowSpacing(int measuringHeight, int textHeight, int textTenths);

// Measures the row spacing if the layout has none yet (lineHeight -1), by RowSpacing from the
// sample in the measuring font and in the typing font of the settings. With the default font
// and size the measuring font's height is the spacing. Measuring is for a new exercise or a
// new size, never for a key. Leaves the typing font current.
void MeasureLineHeight(TextLayout& layout, DrawingSurface& surface, const CSettings& settings);

// The caret position for the exercise's position: y = line x lineHeight, x = the width of
// the first `column` typed characters of the current line in the current font (0 for an
// empty or missing line). Measures the layout's lineHeight in the current font if it is
// still -1.
CaretPosition LocateCaret(const CTypingExercise& exercise, TextLayout& layout,
                          DrawingSurface& surface);

// Draws the caret in `colour` at the exercise's position, and remembers that position in
// the layout's caretX and caretY. With kEraseCaret it draws in the background colour where
// the caret was last drawn instead, which erases it.
void DrawCaret(const CTypingExercise& exercise, TextLayout& layout, DrawingSurface& surface,
               const CSettings& settings, Colour colour);

// Draws the rows of the exercise in the typing font: typed characters in the good or bad
// colour, the rest of each source line in the source colour with the line-end mark in place
// of a trailing space still to be typed, every cell on the background colour; then the caret,
// unless the exercise is finished. With `allLines` it draws every row that reaches into the clip
// box, otherwise the current row alone. Nothing is drawn for typed lines beyond the last source
// line.
void DrawLines(const CTypingExercise& exercise, TextLayout& layout, DrawingSurface& surface,
               const CSettings& settings, bool allLines);

// A full repaint: fills the whole clip box with the background colour, then draws all lines.
void PaintAll(const CTypingExercise& exercise, TextLayout& layout, DrawingSurface& surface,
              const CSettings& settings);

// The scrollable document: kDocumentWidth wide and as high as the rows plus the top margin,
// but at least kMinDocumentHeight.
LayoutSize GetLayoutSize(const CTypingExercise& exercise, const TextLayout& layout);

// The width the rows need: the left margin, the widest source line in the current font, and
// the left margin's width again to its right for the caret and the line-end mark.
int MeasureDocumentWidth(const CTypingExercise& exercise, DrawingSurface& surface);

// The area that row `row` and a caret standing on it can cover, kDocumentWidth wide or
// wider to reach `width`: from the row's top to its caret's bottom serif, one pixel into the
// next row.
Rect RowRect(const TextLayout& layout, int row, int width);

// The area the caret covers where it was last drawn (caretX, caretY), serifs included.
Rect CaretRect(const TextLayout& layout);

}  // namespace pellimore

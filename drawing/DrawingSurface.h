#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

namespace pellimore {

// A rectangle in the view's logical pixels; right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool operator==(const Rect&) const = default;
};

// The size of a run of text in the current font.
struct TextExtent {
  int cx = 0;
  int cy = 0;

  bool operator==(const TextExtent&) const = default;
};

// What the drawing rules of the typing view draw on: the screen, an off-screen buffer, or a
// recorder in the tests. Text is Windows-1252 bytes; coordinates are the view's logical
// pixels with the origin at the top left of the scrollable document.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  // Makes the typing font current: `face` at `tenthsOfPoint` tenths of a point, as the
  // platform's font matching finds it.
  virtual void SelectTextFont(const std::string& face, int tenthsOfPoint) = 0;

  // Makes the font current that the row spacing is measured with: an 18-point serif face.
  virtual void SelectMeasuringFont() = 0;

  // The width and height of the bytes in the current font.
  virtual TextExtent GetTextExtent(std::string_view bytes) = 0;

  // The widths of every prefix of the bytes in the current font: element j is the width of
  // the first j bytes, so there is one more element than there are bytes. The default asks
  // GetTextExtent for each prefix; a surface that can lay the text out once should.
  virtual std::vector<int> GetPrefixWidths(std::string_view bytes);

  // Draws the bytes with their top-left corner at (x, y) in `text`, every character cell
  // first painted in `background`.
  virtual void TextOut(int x, int y, std::string_view bytes, Colour text, Colour background) = 0;

  // Draws a run of bytes in one colour with the top of its cells at y: byte k with the left
  // edge of its cell at lefts[k], where lefts holds one element more than there are bytes,
  // the right edge of the last cell. Every cell is first painted in `background`. The
  // default draws each byte with TextOut; a surface that can draw the run in one go should.
  virtual void TextOutCells(int y, std::string_view bytes, std::span<const int> lefts, Colour text,
                            Colour background);

  // Moves the pen to (x, y) without drawing.
  virtual void MoveTo(int x, int y) = 0;

  // Draws a line one pixel wide in `pen` from the pen position to (x, y), which is not
  // painted itself, and leaves the pen there.
  virtual void LineTo(int x, int y, Colour pen) = 0;

  // Fills the rectangle with a solid colour.
  virtual void FillRect(const Rect& rect, Colour colour) = 0;

  // The part of the surface that drawing can change, in logical pixels.
  virtual Rect GetClipBox() = 0;
};

}  // namespace pellimore

/*
 * Fallback text measuring and drawing, one virtual call per prefix or byte.
 */
#include "drawing/DrawingSurface.h"

namespace pellimore {

std::vector<int> DrawingSurface::GetPrefixWidths(std::string_view bytes) {
  std::vector<int> widths(bytes.size() + 1, 0);
  // Starts at 1 because widths[0], the empty prefix, is already 0.
  for (std::size_t j = 1; j <= bytes.size(); ++j) {
    widths[j] = GetTextExtent(bytes.substr(0, j)).cx;
  }
  return widths;
}

void DrawingSurface::TextOutCells(int y, std::string_view bytes, std::span<const int> lefts,
                                  Colour text, Colour background) {
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    // Reads no right edge, so lefts needs bytes.size() elements here.
    TextOut(lefts[k], y, bytes.substr(k, 1), text, background);
  }
}

}  // namespace pellimore

/*
 * Measures each non-empty prefix with its own GetTextExtent call; entry 0 stays 0 for the empty
 * one.
 */
#include "view/DrawingSurface.h"

namespace pellimore {

std::vector<int> DrawingSurface::GetPrefixWidths(std::string_view bytes) {
  std::vector<int> widths(bytes.size() + 1, 0);
  for (std::size_t j = 1; j <= bytes.size(); ++j) {
    widths[j] = GetTextExtent(bytes.substr(0, j)).cx;
  }
  return widths;
}

}  // namespace pellimore

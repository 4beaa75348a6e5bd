/*
 * Turns a digit's segment bits into text by lighting them in a small pixel grid, then folding each
 * pair of pixel rows into one row of half-block characters. The colon skips the grid and returns
 * ready-made rows of the same height.
 */
#include "terminal/SevenSegment.h"

#include <cstdint>

#include "view/SevenSegmentDigits.h"

namespace pellimore {
namespace {

constexpr int kPixelRows = 2 * kSegmentDigitHeight;  // the last one stays dark

using Pixels = bool[kPixelRows][kSegmentDigitWidth];

// Only ever lights pixels, so the grid must come in dark; strokes may share corner pixels in any
// order.
void Light(Pixels& pixels, std::uint8_t segments) {
  auto row = [&](int y) {
    for (int x = 0; x < kSegmentDigitWidth; ++x) {
      pixels[y][x] = true;
    }
  };
  // Three pixels from fromY down: 0 covers rows 0 to 2, 2 covers rows 2 to 4, both meeting the
  // middle bar.
  auto column = [&](int x, int fromY) {
    for (int y = fromY; y <= fromY + 2; ++y) {
      pixels[y][x] = true;
    }
  };
  if (segments & kSegmentA) {
    row(0);
  }
  if (segments & kSegmentG) {
    row(2);
  }
  if (segments & kSegmentD) {
    row(4);
  }
  if (segments & kSegmentF) {
    column(0, 0);
  }
  if (segments & kSegmentB) {
    column(2, 0);
  }
  if (segments & kSegmentE) {
    column(0, 2);
  }
  if (segments & kSegmentC) {
    column(2, 2);
  }
}

wchar_t HalfBlocks(bool upper, bool lower) {
  if (upper && lower) {
    return L'\u2588';
  }
  if (upper) {
    return L'\u2580';
  }
  if (lower) {
    return L'\u2584';
  }
  return L' ';
}

}  // namespace

std::array<std::wstring, kSegmentDigitHeight> SegmentDigitRows(int digit) {
  Pixels pixels = {};
  Light(pixels, SegmentsLitBy(digit));
  std::array<std::wstring, kSegmentDigitHeight> rows;
  for (int r = 0; r < kSegmentDigitHeight; ++r) {
    for (int x = 0; x < kSegmentDigitWidth; ++x) {
      // Text row 2 reads pixel rows 4 and 5, so the bottom bar shows as upper halves.
      const std::size_t top = std::size_t{2} * static_cast<std::size_t>(r);
      rows[r].push_back(HalfBlocks(pixels[top][x], pixels[top + 1][x]));
    }
  }
  return rows;
}

std::array<std::wstring, kSegmentDigitHeight> SegmentColonRows(bool lit) {
  // The two dots stand on pixel rows 1 and 3, beside the digits' upper and lower halves.
  if (!lit) {
    // Spaces keep the dark colon as wide as the lit one.
    return {L" ", L" ", L" "};
  }
  return {L"\u2584", L"\u2584", L" "};
}

}  // namespace pellimore

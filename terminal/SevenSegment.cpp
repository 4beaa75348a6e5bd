#include "terminal/SevenSegment.h"

#include <cstdint>

namespace pellimore {
namespace {

// Segments as bits: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
enum Segment : std::uint8_t { kA = 1, kB = 2, kC = 4, kD = 8, kE = 16, kF = 32, kG = 64 };

constexpr std::uint8_t kDigitSegments[10] = {
    kA | kB | kC | kD | kE | kF,       // 0
    kB | kC,                           // 1
    kA | kB | kG | kE | kD,            // 2
    kA | kB | kG | kC | kD,            // 3
    kF | kG | kB | kC,                 // 4
    kA | kF | kG | kC | kD,            // 5
    kA | kF | kG | kE | kC | kD,       // 6
    kA | kB | kC,                      // 7
    kA | kB | kC | kD | kE | kF | kG,  // 8
    kA | kB | kC | kD | kF | kG,       // 9
};

constexpr int kPixelRows = 2 * kSegmentDigitHeight;  // the last one stays dark

using Pixels = bool[kPixelRows][kSegmentDigitWidth];

void Light(Pixels& pixels, std::uint8_t segments) {
  auto row = [&](int y) {
    for (int x = 0; x < kSegmentDigitWidth; ++x)
      pixels[y][x] = true;
  };
  auto column = [&](int x, int fromY) {
    for (int y = fromY; y <= fromY + 2; ++y)
      pixels[y][x] = true;
  };
  if (segments & kA)
    row(0);
  if (segments & kG)
    row(2);
  if (segments & kD)
    row(4);
  if (segments & kF)
    column(0, 0);
  if (segments & kB)
    column(2, 0);
  if (segments & kE)
    column(0, 2);
  if (segments & kC)
    column(2, 2);
}

wchar_t HalfBlocks(bool upper, bool lower) {
  if (upper && lower)
    return L'\u2588';
  if (upper)
    return L'\u2580';
  if (lower)
    return L'\u2584';
  return L' ';
}

}  // namespace

std::array<std::wstring, kSegmentDigitHeight> SegmentDigitRows(int digit) {
  Pixels pixels = {};
  if (digit >= 0 && digit <= 9)
    Light(pixels, kDigitSegments[digit]);
  std::array<std::wstring, kSegmentDigitHeight> rows;
  for (int r = 0; r < kSegmentDigitHeight; ++r) {
    for (int x = 0; x < kSegmentDigitWidth; ++x) {
      rows[r].push_back(HalfBlocks(pixels[2 * r][x], pixels[2 * r + 1][x]));
    }
  }
  return rows;
}

std::array<std::wstring, kSegmentDigitHeight> SegmentColonRows(bool lit) {
  // The two dots stand on pixel rows 1 and 3, beside the digits' upper and lower halves.
  if (!lit)
    return {L" ", L" ", L" "};
  return {L"\u2584", L"\u2584", L" "};
}

}  // namespace pellimore

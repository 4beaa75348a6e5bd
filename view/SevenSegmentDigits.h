#pragma once

#include <cstdint>

namespace pellimore {

// The segments of a seven-segment digit as bits, named as on such a display: a top, b upper
// right, c lower right, d bottom, e lower left, f upper left, g middle.
enum SegmentBit : std::uint8_t {
  kSegmentA = 1,
  kSegmentB = 2,
  kSegmentC = 4,
  kSegmentD = 8,
  kSegmentE = 16,
  kSegmentF = 32,
  kSegmentG = 64,
};

// The segments each digit 0-9 lights; every picture of a digit, in a window or a terminal,
// is drawn from this one table.
inline constexpr std::uint8_t kDigitSegments[10] = {
    kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentE | kSegmentF,              // 0
    kSegmentB | kSegmentC,                                                              // 1
    kSegmentA | kSegmentB | kSegmentG | kSegmentE | kSegmentD,                          // 2
    kSegmentA | kSegmentB | kSegmentG | kSegmentC | kSegmentD,                          // 3
    kSegmentF | kSegmentG | kSegmentB | kSegmentC,                                      // 4
    kSegmentA | kSegmentF | kSegmentG | kSegmentC | kSegmentD,                          // 5
    kSegmentA | kSegmentF | kSegmentG | kSegmentE | kSegmentC | kSegmentD,              // 6
    kSegmentA | kSegmentB | kSegmentC,                                                  // 7
    kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentE | kSegmentF | kSegmentG,  // 8
    kSegmentA | kSegmentB | kSegmentC | kSegmentD | kSegmentF | kSegmentG,              // 9
};

// The segments lit by picture `index`: those of the digit for 0-9, none for the blank digit
// and any other index.
constexpr std::uint8_t SegmentsLitBy(int index) {
  return index >= 0 && index <= 9 ? kDigitSegments[index] : 0;
}

}  // namespace pellimore

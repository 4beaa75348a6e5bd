#pragma once

#include <array>
#include <string>

namespace pellimore {

// Seven-segment digits drawn with half-block characters: three cells wide and three rows
// high, each row holding two pixel rows of a 3 x 5 segment pattern.
inline constexpr int kSegmentDigitWidth = 3;
inline constexpr int kSegmentDigitHeight = 3;

// The rows of a digit 0-9; any other index gives the blank digit (no segment lit).
std::array<std::wstring, kSegmentDigitHeight> SegmentDigitRows(int digit);

// The rows of the clock's colon, one cell wide: lit or dark.
std::array<std::wstring, kSegmentDigitHeight> SegmentColonRows(bool lit);

}  // namespace pellimore

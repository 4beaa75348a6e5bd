#pragma once

#include <vector>

#include "drawing/DrawingSurface.h"
#include "keyboard/GuideKeyboard.h"
#include "practice/PracticeState.h"

namespace pellimore {

// The colours of the keyboard guide's keys in practice, by how well their letter is known.
inline constexpr Colour kLockedTint = RgbColour(0xD8, 0xD8, 0xD8);
inline constexpr Colour kWeakTint = RgbColour(0xF4, 0xA8, 0xA8);  // far below the target
inline constexpr Colour kNearTint = RgbColour(0xFF, 0xD8, 0x8C);  // at half the target or more
inline constexpr Colour kMasteredTint = RgbColour(0xA8, 0xDC, 0xA8);

// Each key's fill while unlit, by its index: the letter it types plainly locked (grey), in
// play (red below half the target speed, amber above) or mastered (green); a key that types
// no letter of the language keeps its finger's pale tint.
std::vector<Colour> GuideTints(const GuideKeyboard& keyboard, const PracticeState& state,
                               const PracticeRules& rules);

}  // namespace pellimore

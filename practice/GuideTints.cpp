/*
 * Turns what practice knows of each letter into one fill colour per key of the guide; exactly one
 * colour is pushed for each key, in key order, so the result can be indexed like m_keys.
 */
#include "practice/GuideTints.h"

#include <algorithm>

#include "keyboard/GuideDrawing.h"

namespace pellimore {

std::vector<Colour> GuideTints(const GuideKeyboard& keyboard, const PracticeState& state,
                               const PracticeRules& rules) {
  constexpr double kNear = 0.5;
  std::vector<Colour> tints;
  tints.reserve(keyboard.m_keys.size());
  const std::vector<unsigned char>& letters = state.letters();
  for (const GuideKey& key : keyboard.m_keys) {
    const KeySymbol& plain = key.levels[static_cast<std::size_t>(Level::kPlain)];
    const bool letter = plain.present && !plain.dead &&
                        std::find(letters.begin(), letters.end(), plain.ch) != letters.end();
    if (!letter) {
      tints.push_back(PaleFingerColour(key.finger));
      continue;
    }
    switch (state.Stage(plain.ch, rules)) {
      case LetterStage::kLocked:
        tints.push_back(kLockedTint);
        break;
      case LetterStage::kMastered:
        tints.push_back(kMasteredTint);
        break;
      case LetterStage::kInPlay:
        // Confidence is 0.5 when the smoothed time is twice the target time. A letter without a
        // timed press has confidence 0 and so gets the weak tint.
        tints.push_back(state.stats(plain.ch).Confidence(rules) >= kNear ? kNearTint : kWeakTint);
        break;
    }
  }
  return tints;
}

}  // namespace pellimore

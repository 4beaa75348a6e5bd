#pragma once

// The rules of the keyboard guide: which character the exercise expects next, which keys
// to light for it, and the words that say the same for a screen reader.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "keyboard/GuideKeyboard.h"

namespace pellimore {

// The character the exercise expects at its position: the next source character, looking
// past the end of a line and over empty lines as a keystroke would. `lineEnd` marks the
// space that ends a line another line follows.
struct NextCharacter {
  bool any = false;
  unsigned char ch = 0;
  bool lineEnd = false;

  bool operator==(const NextCharacter&) const = default;
};

NextCharacter ExpectedNext(const CTypingExercise& exercise);

// How a key is lit: the key to strike, a key to hold while striking it, a dead key to
// strike first, and the key that also does (Enter for the space that ends a line).
enum class KeyLight : std::uint8_t { kOff, kStrike, kHold, kFirst, kAlso };

// Everything the guide shows for one expected character.
struct GuideState {
  NextCharacter next;
  CharacterStrokes strokes;
  int finger = kNoFinger;
  std::vector<KeyLight> lights;  // one per key of the keyboard

  bool operator==(const GuideState&) const = default;
};

GuideState GuideFor(const GuideKeyboard& keyboard, const NextCharacter& next);

// The names of the fingers, by the guide's numbering ("left little" ... "right little",
// "thumb").
extern const std::array<const char*, kGuideFingers> kFingerNames;

// How the guide names a character in words: "space" for the space, the character itself
// otherwise.
std::string CharacterName(unsigned char ch);

// The guide in words (Windows-1252), for the accessible name that changes with every key:
// "Next: E, left middle finger, with right Shift".
std::string DescribeGuide(const GuideKeyboard& keyboard, const GuideState& state);

}  // namespace pellimore

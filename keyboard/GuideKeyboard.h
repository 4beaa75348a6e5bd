#pragma once

// One layout's keyboard as the guide draws it: the keys of its board with what each prints,
// the finger that strikes it and whether it is a home key, and the rules that tell which
// keys make a character.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "keyboard/KeyboardGeometry.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore {

// Fingers as fingers.txt numbers them, left little (0) to right little (7), and the thumbs,
// which fingers.txt leaves out: they strike the space bar and AltGr.
inline constexpr int kNoFinger = -1;
inline constexpr int kThumb = kFingerLinesPerLayout;
inline constexpr int kGuideFingers = kFingerLinesPerLayout + 1;
// Fingers 0 to 3 are on the left hand.
inline constexpr int kFirstRightFinger = kFingerLinesPerLayout / 2;

// The keys the rules need to find by what they do rather than by what they print.
enum class KeyRole {
  kCharacter,
  kSpace,
  kLeftShift,
  kRightShift,
  kAltGr,
  kEnter,
  kBackspace,
  kOther
};

struct GuideKey {
  BoardKey place;
  KeyLevels levels{};
  KeyRole role = KeyRole::kOther;
  int finger = kNoFinger;
  bool home = false;
};

// One key press: the key, and the Shift key and AltGr to hold for it (-1 when none).
struct KeyStroke {
  int key = -1;
  int shift = -1;
  int altGr = -1;

  bool operator==(const KeyStroke&) const = default;
};

// How to make one character: a dead key first when it takes one (`dead.key` is -1 when
// not), then the key itself. With a dead key, `deadChar` is the dead key's character and
// `baseChar` what the second key prints. `made` is false when no key makes the character.
struct CharacterStrokes {
  bool made = false;
  KeyStroke dead;
  KeyStroke stroke;
  unsigned char deadChar = 0;
  unsigned char baseChar = 0;

  bool operator==(const CharacterStrokes&) const = default;
};

class GuideKeyboard {
 public:
  // The keyboard of the layout `fingers` (found in `geometry` by its name) on its board.
  // A layout that keyboards.txt does not describe, or one on a board it lacks, has no keys:
  // the guide then only names the finger.
  static GuideKeyboard Build(const CKeyboardGeometry& geometry, const KeyboardLayout& fingers);

  bool HasKeys() const { return !m_keys.empty(); }

  // The finger that strikes `ch`: the first key string of fingers.txt that holds it, the
  // thumb for the space, else the finger of the key that makes it; kNoFinger when neither.
  int FingerOf(unsigned char ch) const;

  // The keys that make `ch`, the simplest way: a key's plain level before Shift, AltGr and
  // Shift+AltGr, in board order within each, then a dead key and a letter. The Shift to
  // hold is the one on the other hand from the finger that strikes the key.
  CharacterStrokes StrokesFor(unsigned char ch) const;

  // Index of the first key with this role, or -1.
  int FindRole(KeyRole role) const;

  std::string m_layoutName;
  std::vector<GuideKey> m_keys;
  int m_rows = 0;
  int m_widthQuarters = 0;

 private:
  // The stroke that prints `ch` itself (a dead key when `dead`) at the simplest level.
  KeyStroke DirectStroke(unsigned char ch, bool dead) const;
  KeyStroke WithModifiers(int key, Level level, int finger) const;

  std::array<std::string, kFingerStrings> m_fingers;
  std::map<std::pair<unsigned char, unsigned char>, unsigned char> m_compose;
};

}  // namespace pellimore

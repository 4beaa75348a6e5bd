#pragma once

#include <optional>

#include "Xlib.h"

namespace pellimore::bench {

// Types characters through XTEST, as a keyboard would: the key of the character, with Shift
// held for the characters on a key's second level.
class KeyTyper {
 public:
  struct Stroke {
    KeyCode key = 0;
    bool shift = false;
  };

  explicit KeyTyper(Display* display);

  // The key and level that give `keysym` in the server's keymap; none when no key does.
  std::optional<Stroke> StrokeFor(KeySym keysym) const;

  // The stroke that types the Latin-1 character `ch`.
  std::optional<Stroke> StrokeForChar(unsigned char ch) const;

  // Holds or lets go of Shift when the stroke needs it; the key itself is not touched.
  void Shift(const Stroke& stroke, bool down);

  void Press(const Stroke& stroke);
  void Release(const Stroke& stroke);

  // Shift if needed, the key down and up: a key that is not timed.
  void Tap(const Stroke& stroke);

 private:
  Display* m_display;
  KeyCode m_shift;
};

}  // namespace pellimore::bench

/*
 * Looks a character up in the server's keymap and plays the resulting stroke as fake key events
 * through XTEST. Events are flushed as they are made, so they leave at the call and do not wait in
 * Xlib's buffer.
 */
#include "KeyTyper.h"

namespace pellimore::bench {

KeyTyper::KeyTyper(Display* display)
    : m_display(display), m_shift(XKeysymToKeycode(display, XK_Shift_L)) {}

std::optional<KeyTyper::Stroke> KeyTyper::StrokeForChar(unsigned char ch) const {
  // The Latin-1 characters have keysyms of the same number.
  return StrokeFor(static_cast<KeySym>(ch));
}

std::optional<KeyTyper::Stroke> KeyTyper::StrokeFor(KeySym wanted) const {
  const KeyCode key = XKeysymToKeycode(m_display, wanted);
  if (key == 0) {
    return std::nullopt;
  }
  // For 'A' (0x41), level 0 of its key gives 'a' (0x61) and level 1 gives 0x41, so the stroke
  // needs Shift. A character found only on higher levels gets no stroke.
  for (const int level : {0, 1}) {
    if (XkbKeycodeToKeysym(m_display, key, 0, level) == wanted) {
      return Stroke{key, level == 1};
    }
  }
  return std::nullopt;
}

void KeyTyper::Shift(const Stroke& stroke, bool down) {
  if (stroke.shift) {
    XTestFakeKeyEvent(m_display, m_shift, down ? True : False, CurrentTime);
    XFlush(m_display);
  }
}

void KeyTyper::Press(const Stroke& stroke) {
  XTestFakeKeyEvent(m_display, stroke.key, True, CurrentTime);
  XFlush(m_display);
}

void KeyTyper::Release(const Stroke& stroke) {
  XTestFakeKeyEvent(m_display, stroke.key, False, CurrentTime);
  XFlush(m_display);
}

void KeyTyper::Tap(const Stroke& stroke) {
  Shift(stroke, true);
  Press(stroke);
  Release(stroke);
  Shift(stroke, false);
}

}  // namespace pellimore::bench

#include "keyboard/KeyGuide.h"

#include <cstddef>

namespace pellimore {

const std::array<const char*, kGuideFingers> kFingerNames = {
    "left little",  "left ring",  "left middle",  "left index", "right index",
    "right middle", "right ring", "right little", "thumb"};

namespace {

void Light(std::vector<KeyLight>& lights, int key, KeyLight light) {
  if (key >= 0 && static_cast<std::size_t>(key) < lights.size()) {
    lights[static_cast<std::size_t>(key)] = light;
  }
}

std::string FingerText(int finger) {
  if (finger < 0 || finger >= kGuideFingers) {
    return {};
  }
  return finger == kThumb ? "thumb"
                          : std::string(kFingerNames[static_cast<std::size_t>(finger)]) + " finger";
}

// ", with right Shift and AltGr" for the modifiers of a stroke.
std::string ModifierText(const GuideKeyboard& keyboard, const KeyStroke& stroke) {
  std::string text;
  if (stroke.shift >= 0) {
    const bool left =
        keyboard.m_keys[static_cast<std::size_t>(stroke.shift)].role == KeyRole::kLeftShift;
    text += left ? "left Shift" : "right Shift";
  }
  if (stroke.altGr >= 0) {
    text += text.empty() ? "AltGr" : " and AltGr";
  }
  return text.empty() ? text : ", with " + text;
}

}  // namespace

NextCharacter ExpectedNext(const CTypingExercise& exercise) {
  if (exercise.finished()) {
    return {};
  }
  const CLineList& source = exercise.sourceLines();
  int line = exercise.line();
  int column = exercise.column();
  const int lines = source.GetLineCount();
  while (line < lines && column >= source.GetLineLength(line)) {
    ++line;
    column = 0;
  }
  if (line >= lines || column < 0) {
    return {};
  }
  const std::string_view text = source.LineView(line);
  const auto ch = static_cast<unsigned char>(text[static_cast<std::size_t>(column)]);
  const bool last = static_cast<std::size_t>(column) + 1 == text.size();
  bool followed = false;
  for (int later = line + 1; later < lines && !followed; ++later) {
    followed = source.GetLineLength(later) > 0;
  }
  return {.any = true, .ch = ch, .lineEnd = ch == ' ' && last && followed};
}

GuideState GuideFor(const GuideKeyboard& keyboard, const NextCharacter& next) {
  GuideState state;
  state.next = next;
  state.lights.assign(keyboard.m_keys.size(), KeyLight::kOff);
  if (!next.any) {
    return state;
  }
  state.finger = keyboard.FingerOf(next.ch);
  state.strokes = keyboard.StrokesFor(next.ch);
  if (!state.strokes.made) {
    return state;
  }
  const KeyStroke& dead = state.strokes.dead;
  Light(state.lights, dead.key, KeyLight::kFirst);
  Light(state.lights, dead.shift, KeyLight::kFirst);
  Light(state.lights, dead.altGr, KeyLight::kFirst);
  const KeyStroke& stroke = state.strokes.stroke;
  Light(state.lights, stroke.shift, KeyLight::kHold);
  Light(state.lights, stroke.altGr, KeyLight::kHold);
  Light(state.lights, stroke.key, KeyLight::kStrike);
  if (next.lineEnd) {
    Light(state.lights, keyboard.FindRole(KeyRole::kEnter), KeyLight::kAlso);
  }
  if (state.finger == kNoFinger && stroke.key >= 0) {
    state.finger = keyboard.m_keys[static_cast<std::size_t>(stroke.key)].finger;
  }
  return state;
}

std::string CharacterName(unsigned char ch) {
  return ch == ' ' ? std::string("space") : std::string(1, static_cast<char>(ch));
}

std::string DescribeGuide(const GuideKeyboard& keyboard, const GuideState& state) {
  if (!state.next.any) {
    // Stopped early or typed to its end: either way nothing more is typed.
    return "The exercise has ended";
  }
  std::string text = "Next: " + CharacterName(state.next.ch);
  if (state.next.lineEnd) {
    text += " at the line end";
  }
  const CharacterStrokes& strokes = state.strokes;
  if (strokes.made && strokes.dead.key >= 0) {
    const GuideKey& deadKey = keyboard.m_keys[static_cast<std::size_t>(strokes.dead.key)];
    const GuideKey& baseKey = keyboard.m_keys[static_cast<std::size_t>(strokes.stroke.key)];
    text += ", first the dead key " + CharacterName(strokes.deadChar) + " (" +
            FingerText(deadKey.finger) + ModifierText(keyboard, strokes.dead) + "), then " +
            CharacterName(strokes.baseChar) + " (" +
            FingerText(state.finger != kNoFinger ? state.finger : baseKey.finger) +
            ModifierText(keyboard, strokes.stroke) + ")";
    return text;
  }
  if (const std::string finger = FingerText(state.finger); !finger.empty()) {
    text += ", " + finger;
  }
  if (strokes.made) {
    text += ModifierText(keyboard, strokes.stroke);
    if (state.next.lineEnd && keyboard.FindRole(KeyRole::kEnter) >= 0) {
      text += ", or Enter";
    }
  } else if (keyboard.HasKeys()) {
    text += ", no key on this layout";
  }
  return text;
}

}  // namespace pellimore

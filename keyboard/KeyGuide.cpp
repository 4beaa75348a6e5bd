#include "keyboard/KeyGuide.h"

#include <cstddef>

#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {

const std::array<const char*, kGuideFingers> kFingerNames = {
    // TRANSLATORS: the fingers as the keyboard guide's legend names them, beside their colours;
    // an entry holds about 12 letters.
    NC_("finger", "left little"), NC_("finger", "left ring"),    NC_("finger", "left middle"),
    NC_("finger", "left index"),  NC_("finger", "right index"),  NC_("finger", "right middle"),
    NC_("finger", "right ring"),  NC_("finger", "right little"), NC_("finger", "thumb")};

namespace {

// Takes the -1 of an unused modifier or a missing key and does nothing, so callers need no test. A
// later call for the same key replaces its light.
void Light(std::vector<KeyLight>& lights, int key, KeyLight light) {
  if (key >= 0 && static_cast<std::size_t>(key) < lights.size()) {
    lights[static_cast<std::size_t>(key)] = light;
  }
}

// The guide's words in the user's language, as Windows-1252 bytes like the rest of its line.
std::string Words(const char* text) {
  return TranslateCp1252(text);
}

std::string FingerText(int finger) {
  if (finger < 0 || finger >= kGuideFingers) {
    return {};
  }
  static constexpr std::array<const char*, kGuideFingers> kFingers = {
      // TRANSLATORS: the finger for the next key, in the keyboard guide's line ("Next: e, left
      // middle finger").
      NC_("guide", "left little finger"),
      NC_("guide", "left ring finger"),
      NC_("guide", "left middle finger"),
      NC_("guide", "left index finger"),
      NC_("guide", "right index finger"),
      NC_("guide", "right middle finger"),
      NC_("guide", "right ring finger"),
      NC_("guide", "right little finger"),
      NC_("guide", "thumb")};
  return Utf8ToCp1252(TranslateIn("guide", kFingers[static_cast<std::size_t>(finger)]));
}

// ", with right Shift and AltGr" for the modifiers of a stroke.
std::string ModifierText(const GuideKeyboard& keyboard, const KeyStroke& stroke) {
  if (stroke.shift < 0) {
    return stroke.altGr >= 0 ? Words(N_(", with AltGr")) : std::string();
  }
  const bool left =
      keyboard.m_keys[static_cast<std::size_t>(stroke.shift)].role == KeyRole::kLeftShift;
  if (stroke.altGr >= 0) {
    return left ? Words(N_(", with left Shift and AltGr"))
                : Words(N_(", with right Shift and AltGr"));
  }
  return left ? Words(N_(", with left Shift")) : Words(N_(", with right Shift"));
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
  // Sized before the early returns, so the lights match the keys even when nothing is lit.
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
  // The dead key's stroke is lit first so that the main stroke wins where they share a key: a
  // Shift needed for both ends as kHold, not kFirst.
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
  return ch == ' ' ? Utf8ToCp1252(TranslateIn("character", "space"))
                   : std::string(1, static_cast<char>(ch));
}

std::string DescribeGuide(const GuideKeyboard& keyboard, const GuideState& state) {
  if (!state.next.any) {
    // Stopped early or typed to its end: either way nothing more is typed.
    return Words(N_("The exercise has ended"));
  }
  const std::string name = Cp1252ToUtf8(CharacterName(state.next.ch));
  std::string text =
      // TRANSLATORS: the keyboard guide's line: %s is the next character ("Next: e, left middle
      // finger, with right Shift"); what follows comes after commas.
      Utf8ToCp1252(state.next.lineEnd ? FillIn(Translate("Next: %s at the line end"), {name})
                                      : FillIn(Translate("Next: %s"), {name}));
  const CharacterStrokes& strokes = state.strokes;
  if (strokes.made && strokes.dead.key >= 0) {
    const GuideKey& deadKey = keyboard.m_keys[static_cast<std::size_t>(strokes.dead.key)];
    const GuideKey& baseKey = keyboard.m_keys[static_cast<std::size_t>(strokes.stroke.key)];
    text += Utf8ToCp1252(
        // TRANSLATORS: a character made with a dead key: %1$s the dead key, %2$s its finger and
        // modifiers, %3$s the key after it, %4$s that key's finger and modifiers.
        FillIn(Translate(", first the dead key %s (%s), then %s (%s)"),
               {Cp1252ToUtf8(CharacterName(strokes.deadChar)),
                Cp1252ToUtf8(FingerText(deadKey.finger) + ModifierText(keyboard, strokes.dead)),
                Cp1252ToUtf8(CharacterName(strokes.baseChar)),
                Cp1252ToUtf8(FingerText(state.finger != kNoFinger ? state.finger : baseKey.finger) +
                             ModifierText(keyboard, strokes.stroke))}));
    return text;
  }
  if (const std::string finger = FingerText(state.finger); !finger.empty()) {
    text += ", " + finger;
  }
  if (strokes.made) {
    text += ModifierText(keyboard, strokes.stroke);
    if (state.next.lineEnd && keyboard.FindRole(KeyRole::kEnter) >= 0) {
      text += Words(N_(", or Enter"));
    }
  } else if (keyboard.HasKeys()) {
    text += Words(N_(", no key on this layout"));
  }
  return text;
}

}  // namespace pellimore

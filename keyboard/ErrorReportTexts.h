#pragma once

// The words of the report's section on where the errors were, each written once here.
// Formats take their numbers as printf does.

#include "platform/Translate.h"

namespace pellimore {

inline constexpr const char* kErrorsHeading = N_("Where the errors were");
// The switch that shows the keyboard by time per press, and its heading on paper.
inline constexpr const char* kTimeKeyboardSummary = N_("Time per press");
inline constexpr const char* kWorstKeysHeading = N_("Keys missed most");
inline constexpr const char* kNoKeyMissed = N_("No key was missed.");

// A key's tooltip: its name, then what it did.
// TRANSLATORS: follows the key's name in its tooltip.
inline constexpr const char* kKeyNotTyped = N_(": not typed");
inline const char* KeyStrokesFormat(long long strokes) {
  return TranslatePlural(": %lld stroke", ": %lld strokes", static_cast<unsigned long>(strokes));
}
inline const char* KeyErrorsFormat(long long errors) {
  // TRANSLATORS: follows the strokes; the number in brackets is the share of errors.
  return TranslatePlural(", %lld error (%.0f%%)", ", %lld errors (%.0f%%)",
                         static_cast<unsigned long>(errors));
}
inline constexpr const char* kKeyTimeFormat = N_(", %.0f ms per press");
// The Backspace key's tooltip: it types nothing, so it tells how often it was pressed.
// TRANSLATORS: the key's name as the keyboards of your language print it.
inline constexpr const char* kBackspaceName = N_("Backspace");
inline constexpr const char* kBackspaceNotPressed = N_(": not pressed");
inline constexpr const char* kBackspacePressedOnce = N_(": pressed once");
inline const char* BackspacePressedFormat(long long presses) {
  return TranslatePlural(": pressed %lld time", ": pressed %lld times",
                         static_cast<unsigned long>(presses));
}

}  // namespace pellimore

#pragma once

// The words of the report's section on where the errors were, each written once here.
// Formats take their numbers as printf does.

namespace pellimore {

inline constexpr const char* kErrorsHeading = "Where the errors were";
// The switch that shows the keyboard by time per press, and its heading on paper.
inline constexpr const char* kTimeKeyboardSummary = "Time per press";
inline constexpr const char* kWorstKeysHeading = "Keys missed most";
inline constexpr const char* kNoKeyMissed = "No key was missed.";

// A key's tooltip: its name, then what it did.
inline constexpr const char* kKeyNotTyped = ": not typed";
inline constexpr const char* kKeyFiguresFormat = ": %lld strokes, %lld errors (%.0f%%)";
inline constexpr const char* kKeyTimeFormat = ", %.0f ms per press";
// The Backspace key's tooltip: it types nothing, so it tells how often it was pressed.
inline constexpr const char* kBackspaceName = "Backspace";
inline constexpr const char* kBackspaceNotPressed = ": not pressed";
inline constexpr const char* kBackspacePressedOnce = ": pressed once";
inline constexpr const char* kBackspacePressedFormat = ": pressed %lld times";

}  // namespace pellimore

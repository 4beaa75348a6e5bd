#pragma once

// The texts of the start wizard, shown alike by the windowed program and the terminal.

#include "platform/Translate.h"

namespace pellimore {

inline constexpr const char* kChoiceTitle = N_("Choose source exercise");
inline constexpr const char* kChoiceInstructions =
    N_("Select an exercise from the list below. Information about the selected exercise will "
       "appear below. Then click \"Start\" to begin the typing exercise. ");
// TRANSLATORS: the wizard's button that begins the exercise; its first letter is underlined
// (Alt+S in English).
inline constexpr const char* kStartText = N_("Start");
// Shown with the reason after it when the chosen exercise could not be read.
inline constexpr const char* kExerciseNotRead = N_("The exercise could not be read: ");

}  // namespace pellimore

#pragma once

// The texts of the end sheet and of the question that hands a course to the companion,
// shown alike by the windowed program and the terminal.

#include "platform/Translate.h"

namespace pellimore {

inline constexpr const char* kEndSheetTitle = N_("Statistics");
inline constexpr const char* kReportIntroduction =
    N_("Information about your typing appears below. You can generate a more detailed report "
       "using the \"Make Report\" button. ");
inline constexpr const char* kCourseIntroduction =
    N_("Click \"Build Exercise course\" to generate a series of exercises for the freeware Wrenlow "
       "program that will focus on problems picked up during your typing");
inline constexpr const char* kThanksText = N_("Thank you for using Pellimore!");
// TRANSLATORS: the end sheet's button that closes it; its first letter is underlined.
inline constexpr const char* kCloseText = N_("Close");

// Shown with the reason after it when a report could not be written; nothing is opened.
inline constexpr const char* kReportNotWritten = N_("The report could not be written: ");

inline constexpr const char* kLoadCourseCaption = N_("Load Course into Wrenlow Freeware?");
// The "&" marks the F of the companion's menu, which a window draws underlined.
inline constexpr const char* kLoadCourseQuestion =
    N_("Would you like to automatically load the course you have just saved into Wrenlow "
       "Freeware?\nIf you choose not to load the couse now, you can load it into Wrenlow "
       "Freeware by Choosing &File/Load Course from the menu in Wrenlow Freeware");

}  // namespace pellimore

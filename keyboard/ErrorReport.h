#pragma once

// The report's section on where the errors were: the error keyboard as inline SVG (by error
// rate, and by time per press behind a switch), and the keys missed most with what was
// typed in their place.

#include <string>

#include "exercise/KeyStatistics.h"
#include "keyboard/ErrorKeyboard.h"
#include "keyboard/GuideKeyboard.h"

namespace pellimore {

// Appends the section (HTML, Windows-1252, LF line ends). A keyboard without keys (a layout
// keyboards.txt does not describe) gives the list of keys without the pictures.
void AppendErrorKeyboardSection(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                                std::string& out);

// One error keyboard as a complete <svg> element.
std::string ErrorKeyboardSvg(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                             ErrorMeasure measure);

}  // namespace pellimore

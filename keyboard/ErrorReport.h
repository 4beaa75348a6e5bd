#pragma once

// The report's section on where the errors were: the error keyboard as inline SVG (by error
// rate, and by time per press behind a switch), and the keys missed most with what was
// typed in their place.

#include <cstdint>
#include <string>

#include "exercise/KeyStatistics.h"
#include "keyboard/ErrorKeyboard.h"
#include "keyboard/GuideKeyboard.h"

namespace pellimore {

// Appends the section (HTML, LF line ends; every character past ASCII as a numeric
// reference). A keyboard without keys (a layout keyboards.txt does not describe) gives the
// list of keys without the pictures. The keyboard by time per press is behind a switch on
// screen and printed in full on paper. `backspaces` is what the Backspace key's tooltip
// tells.
void AppendErrorKeyboardSection(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                                std::int64_t backspaces, std::string& out);

// The style rules the section's markup needs, for the document's style element.
const char* ErrorKeyboardStyle();

// One error keyboard as a complete <svg> element that scales to the width it is given, up
// to its own size.
std::string ErrorKeyboardSvg(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                             ErrorMeasure measure, std::int64_t backspaces);

}  // namespace pellimore

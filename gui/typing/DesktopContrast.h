#pragma once

#include <QPalette>

namespace pellimore {
class CSettings;
}

// Whether the user has chosen a high-contrast look for the desktop: a GTK theme of that
// name (GTK_THEME, or GNOME's accessibility setting), or a KDE colour scheme of that name.
bool DesktopWantsHighContrast();

// The typing view's colours taken from a high-contrast palette: the background of text
// fields, their text for the text still to type, the link colour for what is typed right
// and, for what is typed wrong, a red on a light background or a yellow on a dark one.
void UseHighContrastColours(const QPalette& palette, pellimore::CSettings& settings);

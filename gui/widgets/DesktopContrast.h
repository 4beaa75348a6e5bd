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

// Whether the desktop is dark: a dark GTK theme (GTK_THEME=Name:dark), the application's
// palette as the platform theme gave it, GNOME's "prefer-dark" colour scheme, or a KDE
// colour scheme whose windows are dark.
bool DesktopIsDark();

// Whether a widget with `palette` stands on a dark ground: the guide, the error keyboard
// and the chart then take their dark colours.
bool IsDarkPalette(const QPalette& palette);

// Gives the program the look `settings` ask for on this desktop: the dark colour set for
// the typing view where the theme is dark (theme: dark, or auto on a dark desktop) and
// config.txt sets no colours, and a palette of the same darkness for every window where
// the desktop's own palette is not.
void ApplyTheme(pellimore::CSettings& settings);

#pragma once

#include <QIcon>
#include <QImage>

// The application's icon, drawn by the program. Set once for the whole application, it is
// the icon of every window: the main window, the About box, the start wizard and the end
// sheet.
QIcon AppIcon();

// One square image of the icon, `size` pixels wide (the build writes one as a PNG for the
// desktop entry).
QImage AppIconImage(int size);

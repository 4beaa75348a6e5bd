#pragma once

#include <QRect>
#include <QSize>

class QDockWidget;
class QWidget;

// The largest size a window may take on the screen it opens on: the screen's available
// geometry less the window manager's title bar and borders, which a window does not know of
// before it is shown.
QSize RoomOnScreen(const QWidget& window);

// Moves a dialog so that it stands centred on the window of its parent, kept on that
// window's screen; centred on the screen when it has no parent or the parent's window is
// not shown yet. A dialog that resizes itself as it shows would otherwise keep the place
// the window system chose for its first size.
void CentreOnParent(QWidget& dialog);

// Gives a dialog that is being shown the size it asks for, but no more than the room on its
// screen (RoomOnScreen), and keeps it from being made smaller than that. `spare`, when given,
// is a picture that only decorates: it is hidden when the dialog would be too wide with it.
void FitToRoom(QWidget& dialog, QWidget* spare = nullptr);

// Where a window of `size` stands beside `window` on `screen`: to its right where the screen
// has the room, else to its left, else below or above it, else in the corner that covers
// least of it; level with the window's top (or its left), kept on the screen.
QRect PlaceBeside(const QRect& window, const QSize& size, const QRect& screen);

// How tall a dock's contents must be for its title to show whole in a title bar beside them
// (along the bottom edge, like a gripper): the title bar is as long as they are tall, and
// the style keeps room in it for the dock's buttons.
int DockTitleLengthBeside(const QDockWidget& dock);

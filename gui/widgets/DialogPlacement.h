#pragma once

class QWidget;

// Moves a dialog so that it stands centred on the window of its parent, kept on that
// window's screen; centred on the screen when it has no parent or the parent's window is
// not shown yet. A dialog that resizes itself as it shows would otherwise keep the place
// the window system chose for its first size.
void CentreOnParent(QWidget& dialog);

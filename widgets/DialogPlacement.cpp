/*
 * Centres a dialog over its parent's window, then pulls it inside that screen's available area.
 */
#include "widgets/DialogPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void CentreOnParent(QWidget& dialog) {
  const QWidget* parent = dialog.parentWidget();
  if (parent == nullptr) {
    return;
  }
  const QRect around = parent->window()->frameGeometry();
  QRect placed = dialog.frameGeometry();
  placed.moveCenter(around.center());
  if (const QScreen* screen = parent->window()->screen()) {
    const QRect room = screen->availableGeometry();
    // The outer max wins when the dialog is wider than the room, keeping its left edge visible.
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - placed.width())));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - placed.height())));
  }
  // move() positions a window by its frame, hence frameGeometry above.
  dialog.move(placed.topLeft());
}

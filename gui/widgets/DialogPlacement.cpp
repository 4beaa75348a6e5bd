#include "gui/widgets/DialogPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// A title bar and the borders, in the window's own pixels: at a larger scale the window
// manager draws them larger too.
constexpr int kTitleBarAllowance = 36;
constexpr int kBorderAllowance = 8;

}  // namespace

QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  if (screen == nullptr) {
    return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  }
  const QSize room = screen->availableGeometry().size();
  return {room.width() - kBorderAllowance, room.height() - kTitleBarAllowance - kBorderAllowance};
}

void CentreOnParent(QWidget& dialog) {
  const QWidget* parent = dialog.parentWidget();
  const QWidget* window = parent != nullptr ? parent->window() : nullptr;
  const QScreen* screen = window != nullptr ? window->screen() : dialog.screen();
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  if (screen == nullptr) {
    return;
  }
  const QRect room = screen->availableGeometry();
  // A window not shown yet has no place on the screen (the start wizard comes up before the
  // main window does): the dialog then stands in the middle of the screen, not around a
  // place the window system has yet to choose.
  const QRect around = window != nullptr && window->isVisible() ? window->frameGeometry() : room;
  QRect placed = dialog.frameGeometry();
  placed.moveCenter(around.center());
  placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - placed.width())));
  placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - placed.height())));
  dialog.move(placed.topLeft());
}

void FitToRoom(QWidget& dialog, QWidget* spare) {
  const QSize room = RoomOnScreen(dialog);
  if (spare != nullptr) {
    spare->show();
    if (dialog.sizeHint().width() > room.width()) {
      spare->hide();
    }
  }
  const QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
  dialog.setMinimumSize(wanted.boundedTo(room));
  dialog.resize(dialog.minimumSize());
}

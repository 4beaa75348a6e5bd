#include "gui/widgets/DialogPlacement.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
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
  QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
  // Cut to the screen's height, the dialog's page scrolls down, and the scroll bar takes
  // width of its own; cut to its width, height.
  const int scrollBar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &dialog);
  if (wanted.height() > room.height()) {
    wanted.rwidth() += scrollBar;
  }
  if (wanted.width() > room.width()) {
    wanted.rheight() += scrollBar;
  }
  dialog.setMinimumSize(wanted.boundedTo(room));
  dialog.resize(dialog.minimumSize());
}

QRect PlaceBeside(const QRect& window, const QSize& size, const QRect& screen) {
  const auto kept = [&screen](QRect place) {
    place.moveLeft(
        std::max(screen.left(), std::min(place.left(), screen.right() - place.width() + 1)));
    place.moveTop(
        std::max(screen.top(), std::min(place.top(), screen.bottom() - place.height() + 1)));
    return place;
  };
  const QRect candidates[] = {
      QRect(QPoint(window.right() + 1, window.top()), size),
      QRect(QPoint(window.left() - size.width(), window.top()), size),
      QRect(QPoint(window.left(), window.bottom() + 1), size),
      QRect(QPoint(window.left(), window.top() - size.height()), size),
  };
  for (const QRect& place : candidates) {
    if (screen.contains(place)) {
      return place;
    }
  }
  // No side has the room: the place, kept on the screen, that covers least of the window.
  QRect best;
  qint64 least = -1;
  for (const QRect& place : candidates) {
    const QRect on = kept(place);
    const QRect covered = on.intersected(window);
    const qint64 area = static_cast<qint64>(covered.width()) * covered.height();
    if (least < 0 || area < least) {
      least = area;
      best = on;
    }
  }
  return best;
}

int DockTitleLengthBeside(const QDockWidget& dock) {
  QStyleOptionDockWidget option;
  option.initFrom(&dock);
  option.title = dock.windowTitle();
  option.closable = dock.features().testFlag(QDockWidget::DockWidgetClosable);
  option.movable = dock.features().testFlag(QDockWidget::DockWidgetMovable);
  option.floatable = dock.features().testFlag(QDockWidget::DockWidgetFloatable);
  option.verticalTitleBar = true;
  // The buttons and margins take the same room of any length of title bar; this one is
  // long enough to hold them.
  const int length = QWIDGETSIZE_MAX / 2;
  option.rect = QRect(0, 0, dock.fontMetrics().height(), length);
  const QRect text =
      dock.style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, &dock);
  return dock.fontMetrics().horizontalAdvance(option.title) + length - text.height();
}

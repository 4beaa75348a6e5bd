#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace pellimore::test_support {

// A text that a shown window does not show whole: cut off, wrapped past the bottom of its
// widget, or elided. The shortfall is in the window's own pixels.
struct ClippedText {
  QString widget;  // the widget's class, its object name and the nearest named widget around it
  QString text;    // as shown, the mnemonic's '&' taken out
  QString where;   // what was short: "width", "height", an item of a box, a header section...
  int shortfall = 0;
  // Short only because a part of the window gives up its size where the screen has no room
  // for the whole window (across or down): contents scrolled out of sight in a scroll area,
  // a dock's title beside or above contents that came down to the room left. A fault where
  // the window could have been larger in that direction.
  std::optional<Qt::Orientation> givesWay;
};

// Every text of the visible widgets of `window` (labels, buttons of every kind, line edits,
// combo boxes and each of their items, group box titles, tabs, header sections, menu and
// menu bar actions, dock titles, text boxes that cannot scroll) that does not fit the room
// its widget has at the widget's present size, measured with the widget's font and its
// style's margins, and every such widget cut off by the widget it stands in; and each
// scroll area whose contents are larger than it, marked as giving way. Widgets of
// other top-level windows (a floating dock, an open popup) are left to their own check.
QList<ClippedText> FindClippedTexts(const QWidget& window);

// One line for each: "QPushButton 'stopButton' in CGaugeBar: \"Anhalten\" 12 px short in width".
QString DescribeClippedTexts(const QList<ClippedText>& clipped);

// A text without its mnemonic marks, as a button or a label with a buddy shows it:
// "&Save" is "Save", "Fish && Chips" is "Fish & Chips".
QString WithoutMnemonic(const QString& text);

}  // namespace pellimore::test_support

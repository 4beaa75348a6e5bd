#pragma once

#include <QFont>
#include <QSize>

class QPushButton;

// The dialogs keep the proportions of their original templates, which are measured in
// dialog units: a quarter of the font's average character width across, an eighth of its
// height down.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int x(int units) const;
  int y(int units) const;
  QSize size(int width, int height) const { return QSize(x(width), y(height)); }

 private:
  double m_baseWidth;
  double m_baseHeight;
};

// A button of the template's size `least`, or larger where its text needs more: the text
// with the style's frame and margins about it, in any language. (The style's own size hint
// would also widen every button to a width of its own.)
QSize ButtonSizeForText(const QPushButton& button, const QSize& least);

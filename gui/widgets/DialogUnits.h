#pragma once

#include <QFont>
#include <QSize>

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

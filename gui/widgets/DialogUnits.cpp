#include "gui/widgets/DialogUnits.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace {
// Windows takes the average width over the letters of the alphabet, both cases.
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
constexpr double kUnitsPerCharacterWidth = 4.0;
constexpr double kUnitsPerCharacterHeight = 8.0;
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  m_baseWidth = metrics.horizontalAdvance(kAlphabet) / static_cast<qreal>(kAlphabet.size());
  m_baseHeight = metrics.height();
}

int DialogUnits::x(int units) const {
  return static_cast<int>(std::lround(units * m_baseWidth / kUnitsPerCharacterWidth));
}

int DialogUnits::y(int units) const {
  return static_cast<int>(std::lround(units * m_baseHeight / kUnitsPerCharacterHeight));
}

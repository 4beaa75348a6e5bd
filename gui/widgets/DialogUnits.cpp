#include "gui/widgets/DialogUnits.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QStyleOption>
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

QSize ButtonSizeForText(const QPushButton& button, const QSize& least) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  if (button.autoDefault() || button.isDefault()) {
    option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  const QStyle* style = button.style();
  // What the style puts about a button's contents: its frame and default-button indicator
  // on every side, and across its margin as well.
  const int frame =
      2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button) +
      (option.features.testFlag(QStyleOptionButton::AutoDefaultButton)
           ? 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, &button)
           : 0);
  const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
  const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  return least.expandedTo(text + QSize(frame + margin, frame));
}

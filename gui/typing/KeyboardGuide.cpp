#include "gui/typing/KeyboardGuide.h"

#include "gui/widgets/DesktopContrast.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "gui/widgets/QtDrawingSurface.h"
#include "platform/CodePage.h"

namespace {

// How long the guide waits before it follows a keystroke: about one frame.
constexpr int kFollowMs = 15;

// The smallest key unit the guide shrinks to where the window has no more height (a small
// screen at a large scale, where the unit is drawn with two or more device pixels a pixel);
// below it the labels cannot be read.
constexpr int kSmallestUnit = 12;

QString FromCp1252(const std::string& bytes) {
  return QString::fromStdString(pellimore::Cp1252ToUtf8(bytes));
}

}  // namespace

CKeyboardGuide::CKeyboardGuide(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("keyboardGuide"));
  setAccessibleDescription(tr("Keyboard guide: the next key to strike and the finger to use"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_follow.setSingleShot(true);
  m_follow.setInterval(kFollowMs);
  connect(&m_follow, &QTimer::timeout, this, &CKeyboardGuide::FollowNow);
  relayout();
}

void CKeyboardGuide::SetKeyboard(pellimore::GuideKeyboard keyboard) {
  m_keyboard = std::move(keyboard);
  m_follow.stop();
  m_pending = {};
  m_state = pellimore::GuideFor(m_keyboard, {});
  relayout();
  updateGeometry();
  update();
  announce();
}

void CKeyboardGuide::SetTints(std::vector<pellimore::Colour> tints) {
  if (tints == m_tints) {
    return;
  }
  m_tints = std::move(tints);
  update();
}

void CKeyboardGuide::ShowNextSoon(const pellimore::NextCharacter& next) {
  m_pending = next;
  if (!m_follow.isActive()) {
    m_follow.start();
  }
}

void CKeyboardGuide::FollowNow() {
  m_follow.stop();
  ShowNext(m_pending);
}

void CKeyboardGuide::ShowNext(const pellimore::NextCharacter& next) {
  m_pending = next;
  m_follow.stop();
  if (next == m_state.next) {
    return;
  }
  pellimore::GuideState after = pellimore::GuideFor(m_keyboard, next);
  for (const pellimore::Rect& rect :
       pellimore::ChangedRects(m_keyboard, m_metrics, m_state, after)) {
    update(toWidget(rect));
  }
  m_state = std::move(after);
  announce();
}

QPoint CKeyboardGuide::origin() const {
  return {std::max(0, (width() - m_metrics.width) / 2),
          std::max(0, (height() - m_metrics.height) / 2)};
}

QRect CKeyboardGuide::toWidget(const pellimore::Rect& rect) const {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
      .translated(origin());
}

QSize CKeyboardGuide::sizeHint() const {
  const pellimore::GuideMetrics m = pellimore::MeasureGuide(m_keyboard, pellimore::kDefaultKeyUnit);
  return {m.width, m.height};
}

QSize CKeyboardGuide::minimumSizeHint() const {
  const pellimore::GuideMetrics m = pellimore::MeasureGuide(m_keyboard, kSmallestUnit);
  return {m.width, m.height};
}

void CKeyboardGuide::paintEvent(QPaintEvent* event) {
  // On a dark window, the dark set of the guide's colours.
  m_metrics.palette =
      IsDarkPalette(palette()) ? &pellimore::kDarkGuidePalette : &pellimore::kLightGuidePalette;
  QPainter painter(this);
  const QPoint at = origin();
  // A keystroke asks for a few keys' rectangles; each is drawn on its own, so that none of
  // the keys between them is drawn again.
  for (const QRect& dirty : event->region()) {
    painter.fillRect(dirty, QtDrawingSurface::ToQColor(m_metrics.palette->background));
    painter.save();
    painter.translate(at);
    const QRect clip = dirty.translated(-at);
    QtDrawingSurface surface(&painter, this,
                             {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    pellimore::PaintGuide(surface, m_keyboard, m_metrics, m_state, m_tints);
    painter.restore();
  }
}

void CKeyboardGuide::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    relayout();
  }
}

void CKeyboardGuide::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void CKeyboardGuide::relayout() {
  // The largest unit up to the default at which the guide fits both ways.
  int unit = pellimore::KeyUnitForWidth(m_keyboard, width());
  while (unit > kSmallestUnit && pellimore::MeasureGuide(m_keyboard, unit).height > height()) {
    --unit;
  }
  m_metrics = pellimore::MeasureGuide(m_keyboard, unit);
  update();
}

void CKeyboardGuide::announce() {
  const QString name = FromCp1252(pellimore::DescribeGuide(m_keyboard, m_state));
  if (name == accessibleName()) {
    return;
  }
  // Setting the name tells a screen reader of the change, once.
  setAccessibleName(name);
}

#include "gui/typing/DigitDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>

namespace {

// Static text whose text is what the digits show after the display's name ("Time 0:07"),
// as a label reads; the value alone is its value. The digit pictures inside are not offered
// as images of their own.
class DigitDisplayAccessible : public QAccessibleWidget {
 public:
  explicit DigitDisplayAccessible(CDigitDisplay* display)
      : QAccessibleWidget(display, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    const auto* display = static_cast<const CDigitDisplay*>(widget());
    if (kind == QAccessible::Value) {
      return display->shownText();
    }
    if (kind == QAccessible::Name) {
      // TRANSLATORS: what a screen reader says of the clock and the error count: %1 is
      // "Time" or "Errors", %2 the figure shown ("0:07", "3").
      return CDigitDisplay::tr("%1 %2", "digit display")
          .arg(display->accessibleName(), display->shownText());
    }
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* CreateDigitDisplayAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("CDigitDisplay") && object != nullptr && object->isWidgetType()) {
    return new DigitDisplayAccessible(static_cast<CDigitDisplay*>(object));
  }
  return nullptr;
}

// Installed before the first display is made: an interface, once made for a widget, is
// kept for the widget's life.
QWidget* InstallingAccessible(QWidget* parent) {
  static const bool installed = [] {
    QAccessible::installFactory(CreateDigitDisplayAccessible);
    return true;
  }();
  (void)installed;
  return parent;
}

}  // namespace

CDigitDisplay::CDigitDisplay(const QString& name, QFrame::Shadow shadow, QWidget* parent)
    : QFrame(InstallingAccessible(parent)) {
  setAccessibleName(name);
  setFrameStyle(QFrame::Box | shadow);
  setLineWidth(1);
  setAutoFillBackground(true);
  QPalette shades = palette();
  shades.setColor(QPalette::Window, Qt::black);
  setPalette(shades);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The digit pictures stand side by side inside the one-pixel border.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
}

void CDigitDisplay::SetShownText(const QString& text) {
  if (text == m_shownText) {
    return;
  }
  m_shownText = text;
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
  }
}

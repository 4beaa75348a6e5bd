#include "gui/widgets/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class CAnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit CAnnouncerAccessible(CAnnouncer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return static_cast<CAnnouncer*>(widget())->lastAnnouncement();
    }
    return QAccessibleWidget::text(kind);
  }

  // Showing to the screen reader though the widget is hidden: an object that is not showing
  // is one whose changes a screen reader passes over.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = false;
    state.offscreen = false;
    return state;
  }
};

QAccessibleInterface* CreateAnnouncerAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("CAnnouncer") && object != nullptr) {
    return new CAnnouncerAccessible(static_cast<CAnnouncer*>(object));
  }
  return nullptr;
}

}  // namespace

CAnnouncer::CAnnouncer(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(CreateAnnouncerAccessible);
    return true;
  }();
  (void)installed;
  setFocusPolicy(Qt::NoFocus);
  // Never shown: a widget over the typing view, however small, would keep the view from
  // scrolling by moving its pixels. Its accessible state says it is showing.
  hide();
}

void CAnnouncer::Announce(const QString& text) {
  if (text.isEmpty()) {
    return;
  }
  m_text = text;
  if (QAccessible::isActive()) {
    // A screen reader speaks a notification as it comes into sight; a change of its name
    // alone is passed over. So each announcement is a notification shown anew, told without
    // hiding and showing the widget, which would cost a layout and a repaint per key.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }
}

#pragma once

#include <QString>
#include <QWidget>

// Speaks to a screen reader without taking the focus: an object with the accessible role of
// a notification, whose name is what is to be said. A screen reader speaks a notification
// as it appears, whatever has the focus, where it would speak a changed name of any other
// object only if that object had the focus. Nothing is drawn.
class CAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit CAnnouncer(QWidget* parent);

  // Says `text` (an empty one says nothing). The same text twice in a row is said twice:
  // the learner struck the same wrong key twice.
  void Announce(const QString& text);

  const QString& lastAnnouncement() const { return m_text; }

 private:
  QString m_text;
};

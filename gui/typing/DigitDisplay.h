#pragma once

#include <QFrame>
#include <QString>

// A row of seven-segment digit pictures on black: the bar's clock and error count. The
// pictures are only pictures; what they show is kept as text, which a screen reader reads
// as the display's value under its name.
class CDigitDisplay : public QFrame {
  Q_OBJECT

 public:
  CDigitDisplay(const QString& name, QFrame::Shadow shadow, QWidget* parent = nullptr);

  // What the digits now show, as a screen reader says it ("1:05", "12").
  void SetShownText(const QString& text);
  const QString& shownText() const { return m_shownText; }

 private:
  QString m_shownText;
};

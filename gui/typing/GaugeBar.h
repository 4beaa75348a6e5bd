#pragma once

#include "session/Announcements.h"

#include <QDockWidget>
#include <array>

#include "view/ClockDigits.h"

class CDigitDisplay;
class CDigitPictures;
class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// The bar of the main window: the seven-segment clock of the elapsed time, the three gauges
// "Progress", "Speed" and "Accuracy", the "Stop" button and the seven-segment error count.
// It starts docked at the bottom and can be moved to any side or floated.
class CGaugeBar : public QDockWidget {
  Q_OBJECT

 public:
  CGaugeBar(const CDigitPictures& pictures, QWidget* parent = nullptr);

  // The clock for `seconds` of elapsed time: minutes and seconds with leading zeros blank
  // and the colon lit on odd seconds.
  void ShowClock(int seconds);

  // The error count, three digits with leading zeros blank.
  void ShowErrorCount(int count);

  // Gauge positions; values outside 0..100 are shown as the nearer end.
  void SetProgress(int position);
  void SetSpeed(int position);
  void SetAccuracy(int position);

  // What a screen reader finds in the gauges' names: "Speed 42 words per minute". The
  // gauges never announce themselves while the learner types (F7 says the figures).
  void SetSpokenFigures(const pellimore::LiveFigures& figures);

  pellimore::ClockDigits shownClock() const { return m_shownClock; }
  pellimore::ErrorDigits shownErrors() const { return m_shownErrors; }

 signals:
  void stopClicked();

 private:
  QWidget* createClock();
  QWidget* createGauges();
  QWidget* createErrorCount();
  QLabel* createPicture(const QPixmap& picture);
  void setDigit(QLabel* label, int index);
  void arrangeFor(Qt::DockWidgetArea area);

  const CDigitPictures& m_pictures;
  QWidget* m_panel = nullptr;
  CDigitDisplay* m_clock = nullptr;
  CDigitDisplay* m_errorCount = nullptr;
  QBoxLayout* m_layout = nullptr;
  std::array<QLabel*, 4> m_clockDigits{};  // tens of minutes, minutes, tens of seconds, seconds
  QLabel* m_colon = nullptr;
  std::array<QLabel*, 3> m_errorDigits{};  // hundreds, tens, units
  QWidget* m_gauges = nullptr;
  QProgressBar* m_progress = nullptr;
  QProgressBar* m_speed = nullptr;
  QProgressBar* m_accuracy = nullptr;
  QPushButton* m_stop = nullptr;
  pellimore::ClockDigits m_shownClock;
  pellimore::ErrorDigits m_shownErrors;
};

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

  // The figures beside the gauges: progress in per cent and accuracy in per cent (each
  // error counted once) at every key, words per minute at every tick of the clock.
  void ShowFigures(int progressPercent, double accuracyPercent);
  void ShowSpeedFigure(double wordsPerMinute);
  // Stop offered while there is an exercise to stop, withdrawn once it has ended.
  void SetStopEnabled(bool enabled);

  // Before the first key: no figures yet.
  void ClearFigures();

  QString progressFigure() const;
  QString speedFigure() const;
  QString accuracyFigure() const;

  pellimore::ClockDigits shownClock() const { return m_shownClock; }
  pellimore::ErrorDigits shownErrors() const { return m_shownErrors; }

 signals:
  void stopClicked();
  // The clock has been set: once a second while the exercise runs.
  void clockShown(int seconds);

 private:
  QWidget* createClock();
  QWidget* createGauges();
  QWidget* createErrorCount();
  QLabel* createPicture(const QPixmap& picture);
  void setDigit(QLabel* label, int index);
  void showFigure(QProgressBar* gauge, QLabel* figure, const QString& text, const QString& spoken);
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
  QLabel* m_progressFigure = nullptr;
  QLabel* m_speedFigure = nullptr;
  QLabel* m_accuracyFigure = nullptr;
  QPushButton* m_stop = nullptr;
  pellimore::ClockDigits m_shownClock;
  pellimore::ErrorDigits m_shownErrors;
};

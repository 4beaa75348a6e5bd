#pragma once

#include <QWidget>

#include "exercise/KeyStatistics.h"
#include "keyboard/ErrorKeyboard.h"
#include "keyboard/GuideKeyboard.h"

class QComboBox;
class QLabel;
class QListWidget;

// Where the errors were, beside the end sheet: the keyboard of the layout typed with each
// key coloured by its error rate or, switched, by its time per press, and under it the keys
// missed most with what was typed in their place. The picture's accessible name says what
// it shows; the keys missed most are a list that Tab reaches and the arrow keys walk.
class CErrorKeyboardView : public QWidget {
  Q_OBJECT

 public:
  CErrorKeyboardView(pellimore::GuideKeyboard keyboard, const pellimore::CKeyStatistics& stats,
                     QWidget* parent = nullptr);

  pellimore::ErrorMeasure measure() const { return m_measure; }
  void SetMeasure(pellimore::ErrorMeasure measure);

  QComboBox* measureBox() const { return m_measureBox; }
  // The heading ("Keys missed most:", or "No key was missed.") and the list under it.
  QLabel* worstKeysHeading() const { return m_worstHeading; }
  QListWidget* worstKeys() const { return m_worstKeys; }
  QWidget* picture() const;

  // The heading and the keys missed most, one line each, as the picture's description.
  QString WorstKeysText() const;

 private:
  class Picture;

  pellimore::GuideKeyboard m_keyboard;
  const pellimore::CKeyStatistics& m_stats;
  pellimore::ErrorMeasure m_measure = pellimore::ErrorMeasure::kErrorRate;
  QComboBox* m_measureBox = nullptr;
  Picture* m_picture = nullptr;
  QLabel* m_worstHeading = nullptr;
  QListWidget* m_worstKeys = nullptr;
};

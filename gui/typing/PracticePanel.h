#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace pellimore {
class Session;
}

// Above a practice round or a timed test: for practice every letter of the language in its
// state (grey while locked, amber while in play, green once mastered, the focus lit), the
// focus with its confidence, the next letter and the target; after the round its speed and
// accuracy and what changed. For a test its kind and, once it ended, its result. Enter on
// "Next round" starts the next at once; "Figures..." (or Escape) opens the end sheet.
class CPracticePanel : public QWidget {
  Q_OBJECT

 public:
  CPracticePanel(pellimore::Session& session, QWidget* parent = nullptr);

  // Shows the session's round or test, `ended` once it is over.
  void Refresh(bool ended);
  // Gives the keyboard to "Next round", so that Enter starts it.
  void FocusNext();

 signals:
  void nextRequested();
  void figuresRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The round's line as high as its text needs at the line's width.
  void keepInfoWhole();
  QString lettersText() const;
  QString practiceText(bool ended) const;
  QString testText(bool ended) const;
  // Between two rounds: the target, the gate, the options and the pinned letter of the next.
  void createSettings();
  void showSettings(bool shown);
  void settingsChanged();

  pellimore::Session& m_session;
  QLabel* m_letters = nullptr;
  QLabel* m_info = nullptr;
  QPushButton* m_next = nullptr;
  QPushButton* m_figures = nullptr;
  QWidget* m_settings = nullptr;
  QSpinBox* m_target = nullptr;
  QSpinBox* m_gate = nullptr;
  QCheckBox* m_capitals = nullptr;
  QCheckBox* m_digits = nullptr;
  QCheckBox* m_punctuation = nullptr;
  QComboBox* m_pin = nullptr;
};

#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include "gui/widgets/ErrorSound.h"
#include "gui/widgets/QtDrawingSurface.h"
#include "session/Announcements.h"
#include "view/TextDrawing.h"

class CAnnouncer;
class CGaugeBar;
class CPellimoreDoc;

namespace pellimore {
class CSettings;
struct TypedKey;
}  // namespace pellimore

// The scrolling view in which the exercise is typed. Each key press becomes one
// Windows-1252 character that the session types (Session::Type); from what it says the key
// changed, the view then keeps the current line 80 pixels
// below its top edge (less in a short window) and the caret in sight sideways, repaints at
// once the rows the key changed (the current row, and the one before when the key moved to
// another line), and feeds the gauge bar. A one-second timer from the first character drives
// the clock and the speed gauge.
class CPellimoreView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // However short the window, this many lines show from the line being typed down: the
  // margin above it gives way first, and the main window keeps the view this tall.
  static constexpr int kLeastLines = 5;

  // The whole lines that show from the line being typed down, as the view stands.
  int linesInSight() const;

  CPellimoreView(CPellimoreDoc& document, const pellimore::CSettings& settings, CGaugeBar& bar,
                 QWidget* parent = nullptr);

  // Measures the row spacing of a freshly loaded exercise and sizes the scrollable area for
  // it; scrolls back to the top and stops the timer of any exercise before.
  void LayoutExercise();

  // One typed character, as a Windows-1252 code (Enter 13, Escape 27, Backspace 8).
  // Ignored once the exercise has finished; the key that ends it emits exerciseEnded.
  void OnChar(int code);

  // The exercise has ended: the timer stops and the text is shown without a caret.
  void ShowEnded();

  const QTimer& timer() const { return m_timer; }
  // The row spacing and where the caret was last drawn.
  const pellimore::TextLayout& layout() const { return m_layout; }

  // The typing font's size has changed in the settings: the rows are measured and laid out
  // again, the caret kept in sight.
  void TextSizeChanged();

  // What a screen reader is given (CTypingViewAccessible): the exercise's text with its
  // lines ended by line feeds, what has been typed so far laid out alike, the caret as an
  // offset into the text, where a character of the text stands in the viewport, and the
  // offset at a point of the viewport.
  QString ExerciseText() const;
  QString TypedText() const;
  int CaretOffset() const;
  QRect CharacterRect(int offset) const;
  int OffsetAt(const QPoint& point) const;

 signals:
  // The exercise moved on to another position, or a new exercise was laid out: what it
  // expects next may have changed (the keyboard guide follows it).
  void positionChanged();
  // A key ended the exercise (its last character, or Escape); the session has stored it.
  // Emitted as the key's handling ends: whatever runs next (the end sheet) should run from
  // the event loop, connected queued.
  void exerciseEnded();

 signals:
  // A key typed `text` at `offset` of ExerciseText(); the caret now stands at `caret`. What
  // a screen reader is told as inserted text.
  void textTyped(int offset, const QString& text, int caret);
  // Backspace took back the typing of `text` at `offset`.
  void textTaken(int offset, const QString& text);

 public slots:
  // Once a second while the exercise runs: the clock and the speed gauge.
  void OnTimer();

  // Says the time, the errors, the speed and the accuracy to a screen reader (F7).
  void SpeakFigures();
  // Switches the error sound on or off (F8), and says which.
  void ToggleErrorSound();

 public:
  bool errorSoundOn() const { return m_errorSoundOn; }
  const CAnnouncer& announcer() const { return *m_announcer; }
  const CErrorSound& errorSound() const { return m_errorSound; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void updateScrollRanges();
  // Scrolls so that the current line and the caret are in sight.
  void scrollToCaret();
  // Where the vertical scroll puts the current line in sight.
  int currentLineScroll() const;
  // Scrolls sideways, when it must, to keep the caret (at `caretX` of the document) in sight
  // with room ahead of it.
  void followCaretSideways(int caretX);
  // A surface that measures in the typing font.
  QtDrawingSurface measuringSurface() const;
  // Where the caret of the exercise's position stands across the document.
  int caretX(const QtDrawingSurface& measure) const;
  // The area a caret at `x` of the document on `line` covers, serifs included.
  QRect caretRectAt(int x, int line) const;
  // The area of the document that the session says a key changed, given where the caret was
  // drawn before it and where it stands now (`caretAt` across the document): the cells it
  // typed or took back and the caret where it stood and where it stands.
  QRegion keyChange(const pellimore::TypedKey& key, const QRect& oldCaret, int caretAt,
                    const QtDrawingSurface& measure) const;
  // Types each character of `text` that has a Windows-1252 byte.
  void typeText(const QString& text);
  // Tells a screen reader what a key did: the character inserted at the caret, or the one
  // Backspace took away, and where the caret now stands.
  void announceKey(int code, int offsetBefore);
  // What a learner who cannot see the text is told after a key, and the error sound.
  void speakKey(int code, const pellimore::KeyWatch& watch);
  // The offset of a row's first character in ExerciseText().
  int rowOffset(int row) const;
  QPoint scrollOffset() const;

  CPellimoreDoc& m_document;
  const pellimore::CSettings& m_settings;
  CGaugeBar& m_bar;
  QTimer m_timer;
  pellimore::TextLayout m_layout;
  int m_documentWidth = pellimore::kDocumentWidth;
  CAnnouncer* m_announcer;
  CErrorSound m_errorSound;
  bool m_errorSoundOn = false;
};

#pragma once

#include <QTimer>
#include <QWidget>

#include "keyboard/GuideDrawing.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyGuide.h"

// The keyboard guide under the typing view: the keyboard of the layout in use, drawn by the
// core's rules, with the next key and the finger to use lit. A keystroke repaints only the
// keys whose light changed. The guide is laid out in logical pixels and drawn with the
// painter at the screen's own resolution, so it is sharp at any device-pixel ratio; its key
// unit follows the room it has. Its accessible name says the same as its caption.
class CKeyboardGuide : public QWidget {
  Q_OBJECT

 public:
  explicit CKeyboardGuide(QWidget* parent = nullptr);

  // Shows another layout's keyboard, lit for nothing until ShowNext.
  void SetKeyboard(pellimore::GuideKeyboard keyboard);
  // The fill of each unlit key, by its index (practice's colours by confidence); empty:
  // each finger's pale tint.
  void SetTints(std::vector<pellimore::Colour> tints);

  // Lights the keys of what the exercise expects next, at once.
  void ShowNext(const pellimore::NextCharacter& next);

  // The same a frame later, so that the typed character reaches the screen first and the
  // keys of a burst of keystrokes are lit once; FollowNow does it at once.
  void ShowNextSoon(const pellimore::NextCharacter& next);
  void FollowNow();

  const pellimore::GuideKeyboard& keyboard() const { return m_keyboard; }
  const pellimore::GuideState& state() const { return m_state; }
  const pellimore::GuideMetrics& metrics() const { return m_metrics; }

  // Where the guide's top-left corner stands in the widget: it is centred in its room.
  QPoint origin() const;

  // A rectangle of the guide's layout in widget coordinates.
  QRect toWidget(const pellimore::Rect& rect) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void relayout();
  void announce();

  pellimore::GuideKeyboard m_keyboard;
  pellimore::GuideState m_state;
  pellimore::GuideMetrics m_metrics;
  std::vector<pellimore::Colour> m_tints;
  pellimore::NextCharacter m_pending;
  QTimer m_follow;
};

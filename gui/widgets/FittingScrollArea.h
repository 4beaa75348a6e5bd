#pragma once

#include <QScrollArea>

// A scroll area as large as what it holds wherever the screen has the room (QScrollArea's
// own size hint stops at 36 by 24 lines of text), that lets what it holds scroll where the
// screen has not: a laptop at twice the pixels. It shows no frame and resizes what it holds.
class CFittingScrollArea : public QScrollArea {
 public:
  explicit CFittingScrollArea(QWidget* parent = nullptr) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Tab goes to the controls inside, never to the area itself.
    setFocusPolicy(Qt::NoFocus);
  }

  QSize sizeHint() const override {
    if (widget() == nullptr) {
      return QScrollArea::sizeHint();
    }
    const int frame = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSize()) + QSize(frame, frame);
  }
};

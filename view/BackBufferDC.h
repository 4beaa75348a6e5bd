#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

// An off-screen buffer for a full repaint: everything is composed in a pixmap the size of
// the target's clip box, then copied to the target in one call when the buffer is
// destroyed, so the text never shows half drawn. Its painter takes the same logical
// coordinates as the target.
class CBackBufferDC {
 public:
  // `clipBox` is in the target's logical coordinates.
  CBackBufferDC(QPainter& target, const QRect& clipBox);
  ~CBackBufferDC();
  CBackBufferDC(const CBackBufferDC&) = delete;
  CBackBufferDC& operator=(const CBackBufferDC&) = delete;

  QPainter& painter() { return m_painter; }

 private:
  QPainter& m_target;
  QRect m_rect;
  QPixmap m_bitmap;
  QPainter m_painter;
};

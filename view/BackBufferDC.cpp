/*
 * Sizes the pixmap in device pixels and shifts its painter, so the target's logical coordinates
 * land inside it.
 */
#include "view/BackBufferDC.h"

#include <QPaintDevice>

CBackBufferDC::CBackBufferDC(QPainter& target, const QRect& clipBox)
    : m_target(target), m_rect(clipBox) {
  const qreal ratio = target.device() != nullptr ? target.device()->devicePixelRatioF() : 1.0;
  m_bitmap = QPixmap(m_rect.size() * ratio);
  m_bitmap.setDevicePixelRatio(ratio);
  m_painter.begin(&m_bitmap);
  m_painter.translate(-m_rect.topLeft());
}

CBackBufferDC::~CBackBufferDC() {
  // The painter must let go of the pixmap before the pixmap is drawn.
  m_painter.end();
  m_target.drawPixmap(m_rect.topLeft(), m_bitmap);
}

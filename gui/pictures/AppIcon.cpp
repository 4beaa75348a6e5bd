#include "gui/pictures/AppIcon.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

// A single key cap with a "P" on it over a blue-grey tile; the same drawing as the
// scalable AppIcon.svg that the desktop entry uses, so both look alike.
QImage AppIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);

  QLinearGradient tile(0, 0, 0, 64);
  tile.setColorAt(0.0, QColor(0x4a, 0x5d, 0x7a));
  tile.setColorAt(1.0, QColor(0x2a, 0x36, 0x4a));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  painter.setBrush(QColor(0x1c, 0x24, 0x32));
  painter.drawRoundedRect(QRectF(12, 14, 42, 42), 8, 8);
  QLinearGradient face(0, 10, 0, 50);
  face.setColorAt(0.0, QColor(0xe4, 0xea, 0xf2));
  face.setColorAt(1.0, QColor(0xa9, 0xb6, 0xc8));
  painter.setBrush(face);
  painter.drawRoundedRect(QRectF(14, 10, 36, 38), 6, 6);

  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(28);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x2a, 0x36, 0x4a));
  painter.drawText(QRectF(14, 10, 36, 38), Qt::AlignCenter, QStringLiteral("P"));
  return image;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
  }
  return icon;
}

#include "gui/pictures/KeyboardPicture.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

// The picture is a close view of a keyboard: staggered rows of key caps running off both
// edges, lit from the upper left, all in one blue-grey tint.
constexpr int kKeyPitch = 46;      // distance from one key to the next, in pixels
constexpr int kKeySize = 40;       // the top face of a key cap
constexpr int kRowStagger = 14;    // how far each row is shifted against the one above
constexpr int kFirstRowTop = -18;  // the top row is cut by the upper edge
constexpr qreal kCapRadius = 6.0;

const char* const kRows[] = {"1234567", "QWERTYU", "ASDFGHJ", "ZXCVBNM",
                             "!@#$%^&", "qwertyu", "asdfghj", "zxcvbnm"};

void DrawKeyCap(QPainter& painter, const QRectF& face, QChar label, qreal light) {
  // The skirt of the cap shows as a darker band below and to the right of its face.
  const QRectF skirt = face.adjusted(-2, -1, 3, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromHslF(0.6F, 0.18F, static_cast<float>(0.20 + 0.10 * light)));
  painter.drawRoundedRect(skirt, kCapRadius + 1, kCapRadius + 1);

  QLinearGradient faceGradient(face.topLeft(), face.bottomRight());
  faceGradient.setColorAt(0.0,
                          QColor::fromHslF(0.6F, 0.20F, static_cast<float>(0.70 + 0.12 * light)));
  faceGradient.setColorAt(1.0,
                          QColor::fromHslF(0.6F, 0.22F, static_cast<float>(0.46 + 0.10 * light)));
  painter.setBrush(faceGradient);
  painter.setPen(QPen(QColor::fromHslF(0.6, 0.25, 0.30), 1.0));
  painter.drawRoundedRect(face, kCapRadius, kCapRadius);

  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(17);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor::fromHslF(0.6, 0.30, 0.16));
  painter.drawText(face.adjusted(7, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop, QString(label));
}

}  // namespace

QPixmap KeyboardPicture() {
  QPixmap picture(kKeyboardPictureWidth, kKeyboardPictureHeight);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient background(0, 0, 0, kKeyboardPictureHeight);
  background.setColorAt(0.0, QColor::fromHslF(0.6, 0.22, 0.24));
  background.setColorAt(1.0, QColor::fromHslF(0.6, 0.22, 0.12));
  painter.fillRect(picture.rect(), background);

  int row = 0;
  for (const char* keys : kRows) {
    // Whole pixels: the rows stand on the pixel grid, half a pitch to the left.
    const int top = kFirstRowTop + row * kKeyPitch + 4;
    const int left = -kKeyPitch / 2 + (row * kRowStagger) % kKeyPitch - 10;
    for (int column = 0; keys[column] != '\0'; ++column) {
      const QRectF face(left + column * kKeyPitch, top, kKeySize, kKeySize);
      // Keys nearer the top left catch more light.
      const qreal light = 1.0 - (face.center().x() / kKeyboardPictureWidth +
                                 face.center().y() / kKeyboardPictureHeight) /
                                    2.0;
      DrawKeyCap(painter, face, QChar::fromLatin1(keys[column]), light);
    }
    ++row;
  }

  // A soft shadow at the right edge sets the picture off from the page beside it.
  QLinearGradient edge(kKeyboardPictureWidth - 24, 0, kKeyboardPictureWidth, 0);
  edge.setColorAt(0.0, QColor(0, 0, 0, 0));
  edge.setColorAt(1.0, QColor(0, 0, 0, 110));
  painter.fillRect(picture.rect(), edge);
  return picture;
}

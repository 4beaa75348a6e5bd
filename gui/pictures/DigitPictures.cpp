/*
 * Paints the clock and error-count pictures as QImages, then keeps them as pixmaps for repeated
 * display. DigitImage turns a digit into a mask of lit segments and draws a polygon for each set
 * bit, while ColonImage fills two squares. CDigitPictures calls both once in its constructor, and
 * its accessors then hand out references that last as long as the object.
 */
#include "gui/pictures/DigitPictures.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>

#include "view/ClockDigits.h"
#include "view/SevenSegmentDigits.h"

namespace {

const QColor kSegmentFill(128, 0, 0);
const QColor kSegmentEdge(255, 0, 0);
const QColor kColonEdge(138, 35, 35);
const QColor kColonFill(204, 51, 51);

// Where the segments' centre lines run, and their half thickness.
constexpr int kLeft = 6, kRight = 24, kTop = 5, kMiddle = 25, kBottom = 45, kHalf = 3;

// A six-sided segment along y = `y` from x = `from` to x = `to`.
QPolygon HorizontalSegment(int y, int from, int to) {
  // The tips stop one pixel short of each end, so segments sharing a corner don't touch: the top
  // one runs from x = 7 to 23, and the upper left one starts at y = 6.
  return QPolygon({QPoint(from + 1, y), QPoint(from + 1 + kHalf, y - kHalf),
                   QPoint(to - 1 - kHalf, y - kHalf), QPoint(to - 1, y),
                   QPoint(to - 1 - kHalf, y + kHalf), QPoint(from + 1 + kHalf, y + kHalf)});
}

QPolygon VerticalSegment(int x, int from, int to) {
  return QPolygon({QPoint(x, from + 1), QPoint(x + kHalf, from + 1 + kHalf),
                   QPoint(x + kHalf, to - 1 - kHalf), QPoint(x, to - 1),
                   QPoint(x - kHalf, to - 1 - kHalf), QPoint(x - kHalf, from + 1 + kHalf)});
}

QImage BlackImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

}  // namespace

QImage DigitImage(int index) {
  QImage image = BlackImage(kDigitPictureWidth, kDigitPictureHeight);
  // Index 10 also leaves here, which is how the blank digit is made.
  if (index < 0 || index > 9) {
    return image;
  }
  const int lit = pellimore::SegmentsLitBy(index);
  QPainter painter(&image);
  // Hard edges, as on a display of few colours: every pixel is black, the fill or the edge.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kSegmentEdge, 1));
  painter.setBrush(kSegmentFill);
  const auto draw = [&](int segment, const QPolygon& shape) {
    if (lit & segment) {
      painter.drawPolygon(shape);
    }
  };
  draw(pellimore::kSegmentA, HorizontalSegment(kTop, kLeft, kRight));
  draw(pellimore::kSegmentG, HorizontalSegment(kMiddle, kLeft, kRight));
  draw(pellimore::kSegmentD, HorizontalSegment(kBottom, kLeft, kRight));
  draw(pellimore::kSegmentF, VerticalSegment(kLeft, kTop, kMiddle));
  draw(pellimore::kSegmentB, VerticalSegment(kRight, kTop, kMiddle));
  draw(pellimore::kSegmentE, VerticalSegment(kLeft, kMiddle, kBottom));
  draw(pellimore::kSegmentC, VerticalSegment(kRight, kMiddle, kBottom));
  return image;
}

QImage ColonImage(bool lit) {
  QImage image = BlackImage(kColonPictureWidth, kColonPictureHeight);
  if (!lit) {
    return image;
  }
  QPainter painter(&image);
  constexpr int kSquare = 5;
  constexpr int kX = (kColonPictureWidth - kSquare) / 2;
  // The squares cover rows 15 to 19 and 31 to 35; the + 1 keeps them symmetric about kMiddle, row
  // 25.
  for (const int y : {kTop + 10, kBottom - 10 - kSquare + 1}) {
    painter.fillRect(kX, y, kSquare, kSquare, kColonEdge);
    painter.fillRect(kX + 1, y + 1, kSquare - 2, kSquare - 2, kColonFill);
  }
  return image;
}

// QPixmap needs a running QGuiApplication, so construct this only after the application object.
CDigitPictures::CDigitPictures()
    : m_colon(QPixmap::fromImage(ColonImage(true))),
      m_blankColon(QPixmap::fromImage(ColonImage(false))) {
  for (int i = 0; i < static_cast<int>(m_digits.size()); ++i) {
    m_digits[i] = QPixmap::fromImage(DigitImage(i));
  }
}

const QPixmap& CDigitPictures::Digit(int index) const {
  // The check keeps a bad index from reading past the eleven entries.
  if (index < 0 || index >= static_cast<int>(m_digits.size())) {
    return m_digits[pellimore::kBlankDigit];
  }
  return m_digits[index];
}

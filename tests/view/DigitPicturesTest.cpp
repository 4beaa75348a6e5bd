/*
 * Checks the digit and colon pictures pixel by pixel, then checks that the gauge bar shows those
 * same pictures. The picture tests sample fixed points and also collect the full set of colours in
 * an image, so a stray or blended pixel anywhere fails. The bar test compares the labels' pixmaps
 * with freshly made images.
 */
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QtTest>

#include "gui/pictures/DigitPictures.h"
#include "gui/typing/GaugeBar.h"
#include "view/ClockDigits.h"

namespace {

// qRgb gives full alpha, so pixels are combined with 0xFF000000 before they are compared with
// these colours.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kFill = qRgb(128, 0, 0);
const QRgb kEdge = qRgb(255, 0, 0);

// The middle of each segment, a to g.
const QPoint kSegmentCentres[7] = {{15, 5}, {24, 15}, {24, 35}, {15, 45},
                                   {6, 35}, {6, 15},  {15, 25}};

// Which segments each digit lights, as the letters a to g.
const char* const kLitSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                      "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

QSet<QRgb> ColoursOf(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      colours.insert(image.pixel(x, y) | 0xFF000000u);
    }
  }
  return colours;
}

}  // namespace

class DigitPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void digitsLightTheirSegments() {
    for (int digit = 0; digit <= 9; ++digit) {
      const QImage image = DigitImage(digit);
      QCOMPARE(image.size(), QSize(kDigitPictureWidth, kDigitPictureHeight));
      for (int s = 0; s < 7; ++s) {
        // Digit 2 lights "abdeg", so for s = 2 the letter c is not found and that centre must be
        // black.
        const bool lit = std::strchr(kLitSegments[digit], 'a' + s) != nullptr;
        const QRgb centre = image.pixel(kSegmentCentres[s]) | 0xFF000000u;
        // The message names the digit and segment, since the first failure ends the whole test
        // function.
        QVERIFY2(centre == (lit ? kFill : kBlack),
                 qPrintable(QStringLiteral("digit %1 segment %2").arg(digit).arg(QChar('a' + s))));
      }
      // Hard-edged: black, the fill and the edge, nothing blended between them.
      QCOMPARE(ColoursOf(image), (QSet<QRgb>{kBlack, kFill, kEdge}));
    }
  }

  // A number outside 0 to 9, here -1, must give the same black picture as the blank digit.
  void blankDigitIsAllBlack() {
    QCOMPARE(ColoursOf(DigitImage(pellimore::kBlankDigit)), QSet<QRgb>{kBlack});
    QCOMPARE(ColoursOf(DigitImage(-1)), QSet<QRgb>{kBlack});
  }

  void colonShowsTwoSquaresOnlyWhenLit() {
    const QImage lit = ColonImage(true);
    QCOMPARE(lit.size(), QSize(kColonPictureWidth, kColonPictureHeight));
    QCOMPARE(ColoursOf(lit), (QSet<QRgb>{kBlack, qRgb(138, 35, 35), qRgb(204, 51, 51)}));
    QCOMPARE(lit.pixel(6, 17) | 0xFF000000u, qRgb(204, 51, 51));
    QCOMPARE(lit.pixel(6, 33) | 0xFF000000u, qRgb(204, 51, 51));
    // The point halfway between the two squares must stay black, which proves that they are
    // separate.
    QCOMPARE(lit.pixel(6, 25) | 0xFF000000u, kBlack);
    QCOMPARE(ColoursOf(ColonImage(false)), QSet<QRgb>{kBlack});
  }

  void barShowsThePicturesOfItsDigits() {
    // Declared before the bar, so it is destroyed after it.
    CDigitPictures pictures;
    CGaugeBar bar(pictures);
    bar.ShowClock(65);  // blank, 1, colon lit, 0, 5
    bar.ShowErrorCount(40);
    const auto shown = [&](const char* display) {
      QList<QImage> images;
      // Labels come in child order, so the comparisons below also check the order of the digits.
      for (QLabel* label : bar.findChild<QWidget*>(display)->findChildren<QLabel*>()) {
        images.push_back(label->pixmap().toImage());
      }
      return images;
    };
    const QImage blank = DigitImage(pellimore::kBlankDigit);
    QCOMPARE(shown("clock"),
             (QList<QImage>{blank, DigitImage(1), ColonImage(true), DigitImage(0), DigitImage(5)}));
    QCOMPARE(shown("errorCount"), (QList<QImage>{blank, DigitImage(4), DigitImage(0)}));
  }

  // Qt Test runs this after each test function, so a top-level widget left alive fails the test
  // that made it.
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

// Creates the QApplication that widgets and pixmaps need.
QTEST_MAIN(DigitPicturesTest)
#include "DigitPicturesTest.moc"

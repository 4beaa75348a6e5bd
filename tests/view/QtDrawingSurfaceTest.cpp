#include <QImage>
#include <QPainter>
#include <QtTest>
#include <string_view>
#include <vector>

#include "gui/widgets/QtDrawingSurface.h"

namespace {

constexpr pellimore::Colour kText = 0x000000;
constexpr pellimore::Colour kBackground = 0xFFFFFF;
constexpr pellimore::Colour kPage = 0x00FF00;  // what no cell paints
constexpr int kTop = 10;

// The columns of `image` that hold a pixel of neither the page nor the background: ink.
std::vector<bool> InkColumns(const QImage& image) {
  std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
  const QRgb page = QtDrawingSurface::ToQColor(kPage).rgb();
  const QRgb background = QtDrawingSurface::ToQColor(kBackground).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
      if (pixel != page && pixel != background) {
        ink[static_cast<std::size_t>(x)] = true;
      }
    }
  }
  return ink;
}

}  // namespace

class QtDrawingSurfaceTest : public QObject {
  Q_OBJECT

 private slots:
  // A run of one colour is one call, yet every byte stands at the left edge given for its
  // cell, wherever its own advance would have put it, and the cells are filled edge to edge.
  void runPlacesEachByteAtItsCell() {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(QtDrawingSurface::ToQColor(kPage));
    QPainter painter(&image);
    QtDrawingSurface surface(&painter, &image, {0, 0, 200, 60});
    surface.SelectTextFont("DejaVu Sans", 140);
    const std::vector<int> lefts{20, 60, 100, 140};  // far wider than an 'l'
    surface.TextOutCells(kTop, "lll", lefts, kText, kBackground);
    painter.end();

    const std::vector<bool> ink = InkColumns(image);
    const QRgb background = QtDrawingSurface::ToQColor(kBackground).rgb();
    for (std::size_t k = 0; k + 1 < lefts.size(); ++k) {
      const auto left = static_cast<std::size_t>(lefts[k]);
      const auto right = static_cast<std::size_t>(lefts[k + 1]);
      // The glyph stands at the cell's left edge; the rest of the cell is background.
      QVERIFY(std::find(ink.begin() + left, ink.begin() + left + 10, true) !=
              ink.begin() + left + 10);
      QVERIFY(std::find(ink.begin() + left + 10, ink.begin() + right, true) == ink.begin() + right);
      QCOMPARE(image.pixel(static_cast<int>(right) - 1, kTop + 1) | 0xFF000000u, background);
    }
    QCOMPARE(image.pixel(lefts.front() - 1, kTop + 1) | 0xFF000000u,
             QtDrawingSurface::ToQColor(kPage).rgb());
    QCOMPARE(image.pixel(lefts.back(), kTop + 1) | 0xFF000000u,
             QtDrawingSurface::ToQColor(kPage).rgb());
  }

  // Drawn as a run or cell by cell at the same edges, a row shows the same characters in the
  // same places.
  void runShowsWhatItsCellsShowOneByOne() {
    const std::string_view text = "Typing a line";
    const auto draw = [&](bool asRun) {
      QImage image(300, 60, QImage::Format_RGB32);
      image.fill(QtDrawingSurface::ToQColor(kPage));
      QPainter painter(&image);
      QtDrawingSurface surface(&painter, &image, {0, 0, 300, 60});
      surface.SelectTextFont("DejaVu Sans", 140);
      std::vector<int> lefts = surface.GetPrefixWidths(text);
      for (int& left : lefts) {
        left += 20;
      }
      if (asRun) {
        surface.TextOutCells(kTop, text, lefts, kText, kBackground);
      } else {
        for (std::size_t k = 0; k < text.size(); ++k) {
          surface.TextOut(lefts[k], kTop, text.substr(k, 1), kText, kBackground);
        }
      }
      return image;
    };
    QCOMPARE(draw(true), draw(false));
  }
};

QTEST_MAIN(QtDrawingSurfaceTest)
#include "QtDrawingSurfaceTest.moc"

/*
 * Draws the on-screen keyboard guide and the error keyboard from the shipped layout files and
 * checks them by the colours of single pixels, their accessible names and their measurements. The
 * helpers load a keyboard by layout name, render the guide to an image and find a point within a
 * key. A test gives the guide its keyboard first, then the next character, and only then reads the
 * picture or the name. Each test builds its own widgets, so no state passes between them.
 */
#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QtTest>
#include <string>

#include "gui/results/ErrorKeyboardView.h"
#include "gui/typing/KeyboardGuide.h"
#include "gui/widgets/QtDrawingSurface.h"
#include "keyboard/KeyboardGeometry.h"
#include "settings/KeyboardLayouts.h"

namespace {

const std::string kDataFolder = PELLIMORE_SOURCE_DIR "/data";

// The guide's keyboard for a shipped layout.
pellimore::GuideKeyboard ShippedKeyboard(const std::string& layoutName) {
  pellimore::CKeyboardGeometry geometry;
  pellimore::CKeyboardLayouts layouts;
  // A file that does not load gives the same empty keyboard as an unknown layout name, so a
  // missing data folder shows up as a keyboard without keys.
  if (!geometry.Load(kDataFolder + "/keyboards.txt") ||
      !layouts.Load(kDataFolder + "/fingers.txt")) {
    return {};
  }
  for (const pellimore::KeyboardLayout& layout : layouts.m_entries) {
    if (layout.m_name == layoutName) {
      return pellimore::GuideKeyboard::Build(geometry, layout);
    }
  }
  return {};
}

// The cast keeps '\xE9' at 233 where plain char is signed; without it the value would be -23.
pellimore::NextCharacter Next(char ch) {
  return {.any = true, .ch = static_cast<unsigned char>(ch), .lineEnd = false};
}

// The guide drawn into an image of `ratio` device pixels per logical pixel.
QImage Render(CKeyboardGuide& guide, qreal ratio) {
  // The image has size x ratio device pixels. Setting the ratio before rendering lets the guide go
  // on painting in logical pixels and still fill the whole image.
  QImage image(guide.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  guide.render(&image);
  return image;
}

// A point inside a key's fill, clear of its labels and its home bar: near its top right.
QPoint InsideKey(const CKeyboardGuide& guide, const char* keyName, int borderWidth) {
  // The point is in logical pixels, so it indexes an image directly only at ratio 1.
  // QRect::right() is the last column inside: with right() at 39 and a border of 3, columns 37 to
  // 39 are border and x = 39 - 3 - 1 = 35 is fill. An unknown key gives (0, 0), the image's
  // corner.
  const auto& keys = guide.keyboard().m_keys;
  for (const pellimore::GuideKey& key : keys) {
    if (key.place.name == keyName) {
      const QRect r = guide.toWidget(pellimore::KeyRect(guide.metrics(), key.place));
      return {r.right() - borderWidth - 1, r.top() + borderWidth + 1};
    }
  }
  return {};
}

QColor Colour(pellimore::Colour c) {
  return QtDrawingSurface::ToQColor(c);
}

}  // namespace

// The runner calls each private slot as a test. As the class is declared in a .cpp file, its moc
// output has to be included at the end of that file.
class KeyboardGuideTest : public QObject {
  Q_OBJECT

 private slots:
  void LightsTheNextKeyAndItsShiftInTheFingersColour();
  void IsSharpAtTwiceTheDevicePixels();
  void AccessibleNameFollowsTheNextKey();
  void ShrinksToTheRoomItHas();
  void FollowsABurstOfKeysOnce();
  void ErrorKeyboardColoursTheKeysAndListsTheWorst();
};

// Capital F needs the Shift of the other hand, so two keys light. Colours go by finger number,
// from 0 for the left little finger to 7 for the right one.
void KeyboardGuideTest::LightsTheNextKeyAndItsShiftInTheFingersColour() {
  CKeyboardGuide guide;
  guide.SetKeyboard(ShippedKeyboard("US QWERTY"));
  QVERIFY(guide.keyboard().HasKeys());
  guide.resize(guide.sizeHint());
  guide.show();
  QVERIFY(QTest::qWaitForWindowExposed(&guide));
  guide.ShowNext(Next('F'));
  const QImage image = Render(guide, 1);
  const int lit = 3;
  QCOMPARE(image.pixelColor(InsideKey(guide, "AC04", lit)), Colour(pellimore::FingerColour(3)));
  // The right Shift in the colour of the right little finger that holds it.
  QCOMPARE(image.pixelColor(InsideKey(guide, "RTSH", lit)), Colour(pellimore::FingerColour(7)));
  // "g" belongs to the same finger as "f" but stays pale: the key is lit, not everything its
  // finger strikes. The left Shift stays pale too.
  QCOMPARE(image.pixelColor(InsideKey(guide, "AC05", 1)), Colour(pellimore::PaleFingerColour(3)));
  QCOMPARE(image.pixelColor(InsideKey(guide, "LFSH", 1)), Colour(pellimore::PaleFingerColour(0)));

  // "j" needs no Shift, so both keys lit before must return to their pale colours.
  guide.ShowNext(Next('j'));
  const QImage after = Render(guide, 1);
  QCOMPARE(after.pixelColor(InsideKey(guide, "AC04", 1)), Colour(pellimore::PaleFingerColour(3)));
  QCOMPARE(after.pixelColor(InsideKey(guide, "AC07", lit)), Colour(pellimore::FingerColour(4)));
  QCOMPARE(after.pixelColor(InsideKey(guide, "RTSH", 1)), Colour(pellimore::PaleFingerColour(7)));
}

void KeyboardGuideTest::IsSharpAtTwiceTheDevicePixels() {
  CKeyboardGuide guide;
  guide.SetKeyboard(ShippedKeyboard("UK QWERTY"));
  guide.resize(guide.sizeHint());
  guide.show();
  QVERIFY(QTest::qWaitForWindowExposed(&guide));
  // "a" is the lit key, so its neighbour "s" keeps the thin border of one logical pixel that is
  // measured here.
  guide.ShowNext(Next('a'));
  const QImage image = Render(guide, 2);
  // Across the left edge of the key "s", every device pixel is the background, the border
  // or the fill: nothing blurred between them, and the border two device pixels wide.
  const auto& keys = guide.keyboard().m_keys;
  const auto s = std::find_if(keys.begin(), keys.end(),
                              [](const auto& key) { return key.place.name == "AC02"; });
  QVERIFY(s != keys.end());
  const QRect r = guide.toWidget(pellimore::KeyRect(guide.metrics(), s->place));
  const int y = 2 * (r.top() + 3);
  QStringList seen;
  // Six device pixels, two on each side of the two-pixel border. With r.left() at 50, x runs from
  // 98 to 103: background at 98 and 99, border at 100 and 101, fill from 102.
  for (int x = 2 * r.left() - 2; x < 2 * r.left() + 4; ++x) {
    seen << image.pixelColor(x, y).name();
  }
  const QString bgnd = Colour(pellimore::kGuideBackground).name();
  const QString border = Colour(pellimore::kKeyBorder).name();
  const QString fill = Colour(pellimore::PaleFingerColour(1)).name();
  QCOMPARE(seen, (QStringList{bgnd, bgnd, border, border, fill, fill}));
}

void KeyboardGuideTest::AccessibleNameFollowsTheNextKey() {
  CKeyboardGuide guide;
  guide.SetKeyboard(ShippedKeyboard("German QWERTZ"));
  // The guide is never shown in this test: the name has to follow the next key without any
  // painting.
  guide.ShowNext(Next('Z'));
  QCOMPARE(guide.accessibleName(), QStringLiteral("Next: Z, right index finger, with left Shift"));
  guide.ShowNext(Next('\xE9'));
  QCOMPARE(guide.accessibleName(),
           QString::fromUtf8("Next: é, first the dead key ´ (right little finger), then e (left "
                             "middle finger)"));
}

void KeyboardGuideTest::ShrinksToTheRoomItHas() {
  CKeyboardGuide guide;
  guide.SetKeyboard(ShippedKeyboard("US QWERTY"));
  const QSize full = guide.sizeHint();
  guide.show();
  QVERIFY(QTest::qWaitForWindowExposed(&guide));
  // Only the width is short here, so it alone sets the key size. The second resize makes the
  // height the limit, and the spare width is split evenly on both sides.
  guide.resize(full.width() / 2, full.height());
  QCOMPARE(guide.metrics().unit, pellimore::kDefaultKeyUnit / 2);
  QVERIFY(guide.metrics().width <= guide.width());
  guide.resize(full.width() * 2, full.height() / 2);
  QVERIFY(guide.metrics().height <= guide.height());
  QCOMPARE(guide.origin().x(), (guide.width() - guide.metrics().width) / 2);
}

void KeyboardGuideTest::FollowsABurstOfKeysOnce() {
  CKeyboardGuide guide;
  guide.SetKeyboard(ShippedKeyboard("US QWERTY"));
  guide.ShowNext(Next('a'));
  guide.ShowNextSoon(Next('s'));
  guide.ShowNextSoon(Next('d'));
  // Until it follows, the guide still shows the key before the burst.
  QCOMPARE(guide.state().next.ch, 'a');
  // Only the last key of the burst counts: "s" is passed over, and state and name go straight from
  // "a" to "d".
  guide.FollowNow();
  QCOMPARE(guide.state().next.ch, 'd');
  QCOMPARE(guide.accessibleName(), QStringLiteral("Next: d, left middle finger"));
  // A key shown at once overrides one still waiting.
  guide.ShowNextSoon(Next('f'));
  guide.ShowNext(Next('j'));
  // Nothing may be waiting by now. If ShowNext left "f" pending, this call would take the guide
  // back from "j" to it.
  guide.FollowNow();
  QCOMPARE(guide.state().next.ch, 'j');
}

void KeyboardGuideTest::ErrorKeyboardColoursTheKeysAndListsTheWorst() {
  // The counts put keys at both ends of each scale: "a" is wrong 2 times in 2, "f" right 3 times
  // at 200 and "j" right once at 100.
  pellimore::CKeyStatistics stats;
  for (int i = 0; i < 3; ++i) {
    stats.RecordCorrect('f', 200);
  }
  stats.RecordError('a', 0, 's', "as");
  stats.RecordError('a', 0, 's', "as");
  stats.RecordCorrect('j', 100);
  CErrorKeyboardView view(ShippedKeyboard("US QWERTY"), stats);
  view.resize(view.sizeHint());
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QCOMPARE(view.WorstKeysText(), QString::fromUtf8("Keys missed most:\n  a: typed s 2×"));
  // A list that Tab reaches, its heading the list's buddy.
  QCOMPARE(view.worstKeys()->count(), 1);
  QVERIFY(view.worstKeys()->focusPolicy() & Qt::TabFocus);
  QCOMPARE(view.worstKeysHeading()->buddy(), view.worstKeys());
  QCOMPARE(view.picture()->accessibleName(), QStringLiteral("Error rate per key"));

  // The picture is the core's error keyboard: "a" all wrong is red, "f" all right green.
  const pellimore::GuideKeyboard keyboard = ShippedKeyboard("US QWERTY");
  const QImage image = view.picture()->grab().toImage();
  const pellimore::GuideMetrics m = pellimore::MeasureGuide(
      keyboard, pellimore::KeyUnitForWidth(keyboard, view.picture()->width()));
  // The keyboard is centred in the picture: 600 wide in 700 starts at 50. The sampled points need
  // this offset, which never goes below 0.
  const int left = std::max(0, (view.picture()->width() - m.width) / 2);
  auto keyColour = [&](const QImage& image, const char* name) {
    for (const pellimore::GuideKey& key : keyboard.m_keys) {
      if (key.place.name == name) {
        const pellimore::Rect r = pellimore::KeyRect(m, key.place);
        return image.pixelColor(left + r.right - 3, r.top + 2);
      }
    }
    // An invalid colour equals no valid one, so a misspelt key name fails the comparison.
    return QColor();
  };
  // The ends of this scale, 0.0 and 1.0, also serve for the time per press below, so both measures
  // must share their end colours.
  const pellimore::ErrorScale rate = pellimore::ScaleFor(pellimore::ErrorMeasure::kErrorRate, {});
  QCOMPARE(keyColour(image, "AC01"), Colour(pellimore::ScaleColour(rate, 1.0)));
  QCOMPARE(keyColour(image, "AC04"), Colour(pellimore::ScaleColour(rate, 0.0)));
  // "s" was only struck by mistake and never expected, so it has no rate of its own.
  QCOMPARE(keyColour(image, "AC02"), Colour(pellimore::kUnassignedKey));

  view.measureBox()->setCurrentIndex(1);
  QCOMPARE(view.measure(), pellimore::ErrorMeasure::kTimePerPress);
  QCOMPARE(view.picture()->accessibleName(), QStringLiteral("Time per press of each key"));
  // By time per press the slower "f" is red, the quicker "j" green, and "a", never struck
  // right, has no time.
  const QImage timed = view.picture()->grab().toImage();
  QCOMPARE(keyColour(timed, "AC04"), Colour(pellimore::ScaleColour(rate, 1.0)));
  QCOMPARE(keyColour(timed, "AC07"), Colour(pellimore::ScaleColour(rate, 0.0)));
  QCOMPARE(keyColour(timed, "AC01"), Colour(pellimore::kUnassignedKey));
}

QTEST_MAIN(KeyboardGuideTest)
#include "KeyboardGuideTest.moc"

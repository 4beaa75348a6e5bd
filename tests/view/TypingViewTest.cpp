#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/pictures/DigitPictures.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/PellimoreDoc.h"
#include "gui/typing/PellimoreView.h"
#include "gui/widgets/QtDrawingSurface.h"
#include "platform/ManualClock.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "tests/support/TypingExerciseEdit.h"
#include "view/TextDrawing.h"

using pellimore::kBlankDigit;

namespace {

constexpr pellimore::Colour kBackground = 0xDDE3E3;
constexpr pellimore::Colour kSource = 0x000000;
constexpr pellimore::Colour kGood = 0x00AA00;
constexpr pellimore::Colour kBad = 0x0000FF;

// One key press as the keyboard gives it.
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString text;
};

// The key that types `ch`, as the keyboard names it: Qt names the keys of Latin-1 letters by
// their capital; other characters come from keys it has no name for.
Key Char(char32_t ch) {
  const QString text = QString::fromUcs4(&ch, 1);
  const QString capital = text.toUpper();
  const char32_t named = capital.size() == 1 ? capital[0].unicode() : ch;
  const auto key = named > 0x20 && named < 0xFF ? static_cast<Qt::Key>(named) : Qt::Key_unknown;
  return {ch == ' ' ? Qt::Key_Space : key, Qt::NoModifier, text};
}

const Key kBackspace{Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};

std::vector<Key> Chars(const char* text) {
  std::vector<Key> keys;
  for (const char* p = text; *p != '\0'; ++p) {
    keys.push_back(Char(static_cast<unsigned char>(*p)));
  }
  return keys;
}

// Records the area of every paint of a widget, and where `scrollBar` (when given) stood.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* widget, const QScrollBar* scrollBar = nullptr)
      : m_scrollBar(scrollBar) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      regions.push_back(static_cast<QPaintEvent*>(event)->region());
      scrolls.push_back(m_scrollBar != nullptr ? m_scrollBar->value() : 0);
    }
    return false;
  }
  std::vector<QRegion> regions;
  std::vector<int> scrolls;

 private:
  const QScrollBar* m_scrollBar;
};

// A view on its own document and gauge bar, shown at the size it has in the main window.
struct ViewUnderTest {
  explicit ViewUnderTest(const std::vector<std::string>& lines, QSize size = QSize(750, 500)) {
    settings.col_bgnd = kBackground;
    settings.col_srce = kSource;
    settings.col_good = kGood;
    settings.col_bad = kBad;
    settings.font_name = "DejaVu Sans";
    for (const std::string& line : lines) {
      Edit(document.session().exercise()).m_sourceLines.AppendLine(line);
    }
    Edit(document.session().exercise()).m_typedLines.EnsureLines(static_cast<int>(lines.size()));
    QObject::connect(&view, &CPellimoreView::exerciseEnded, [this] { ++endSheets; });
    view.resize(size);
    view.show();
    view.LayoutExercise();
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
  }

  void Press(const Key& key) {
    QTest::sendKeyEvent(QTest::Press, &view, key.key, key.text, key.modifiers);
  }
  void Type(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
      Press(key);
    }
  }
  void Paint() { QApplication::processEvents(); }

  const pellimore::CTypingExercise& exercise() { return document.exercise(); }
  std::string typed(int line = 0) { return exercise().typedLines().GetLine(line); }
  int gauge(const char* name) { return bar.findChild<QProgressBar*>(name)->value(); }
  int scroll() { return view.verticalScrollBar()->value(); }

  pellimore::CSettings settings;
  CPellimoreDoc document;
  CDigitPictures pictures;
  CGaugeBar bar{pictures};
  CPellimoreView view{document, settings, bar};
  int endSheets = 0;
};

QSet<QRgb> ColoursIn(const QImage& image, const QRect& rect) {
  QSet<QRgb> colours;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      colours.insert(image.pixel(x, y) | 0xFF000000u);
    }
  }
  return colours;
}

// What the viewport shows on screen now. Grabbing the widget itself would paint it afresh
// and hide what a partial repaint left behind.
QImage OnScreen(CPellimoreView& view) {
  QWidget* window = view.window();
  const QImage whole = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
  const QRect area(view.viewport()->mapTo(window, QPoint(0, 0)), view.viewport()->size());
  return whole.copy(area);
}

// True when the viewport shows what painting it afresh would show: no partial repaint left a
// pixel behind.
bool ShowsAFreshPaint(CPellimoreView& view) {
  const QImage shown = OnScreen(view).convertToFormat(QImage::Format_RGB32);
  const QImage fresh = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return shown == fresh;
}

// Where the caret stands in the viewport, serifs included.
QRect CaretInViewport(ViewUnderTest& t) {
  const pellimore::CTypingExercise& exercise = t.exercise();
  QtDrawingSurface surface(nullptr, t.view.viewport(), {});
  surface.SelectTextFont(t.settings.font_name, t.settings.font_size);
  pellimore::TextLayout layout = t.view.layout();
  const pellimore::CaretPosition caret = pellimore::LocateCaret(exercise, layout, surface);
  const QPoint origin(pellimore::kTextLeft + caret.x, pellimore::kTextTop + caret.y);
  const QPoint scroll(t.view.horizontalScrollBar()->value(), t.view.verticalScrollBar()->value());
  return QRect(origin - scroll - QPoint(pellimore::kCaretSerifHalfWidth, 0),
               QSize(2 * pellimore::kCaretSerifHalfWidth + 1, layout.lineHeight + 1));
}

QRgb Rgb(pellimore::Colour colour) {
  return QtDrawingSurface::ToQColor(colour).rgb();
}

}  // namespace

class TypingViewTest : public QObject {
  Q_OBJECT

 private slots:
  void keysBecomeCharactersOfTheExercise() {
    struct Case {
      const char* name;
      const char* source;
      std::vector<Key> keys;
      std::string typed;
      int errors;
    };
    const Case cases[] = {
        {"correct letters", "abc", Chars("ab"), "ab", 0},
        {"wrong letter", "abc", Chars("ax"), "ax", 1},
        {"backspace keeps the error",
         "abc",
         {Char('a'), Char('x'), {Qt::Key_Backspace, Qt::NoModifier, "\b"}},
         "a",
         1},
        {"enter is a space", "a b", {Char('a'), {Qt::Key_Return, Qt::NoModifier, "\r"}}, "a ", 0},
        {"keypad enter is a space",
         "a b",
         {Char('a'), {Qt::Key_Enter, Qt::KeypadModifier, "\r"}},
         "a ",
         0},
        {"tab types a tab", "\tx", {{Qt::Key_Tab, Qt::NoModifier, "\t"}}, "\t", 0},
        {"accented letter", "\xE9t\xE9", {Char(U'\u00E9')}, "\xE9", 0},
        {"euro sign", "\x80", {Char(U'\u20AC')}, "\x80", 0},
        {"no Windows-1252 byte", "ab", {Char(U'\u03A9'), Char(U'\u4E2D')}, "", 0},
        {"ctrl+letter types its control code",
         "ab",
         {{Qt::Key_A, Qt::ControlModifier, "a"}},
         "\x01",
         1},
        {"shortcuts type nothing",
         "ab",
         {{Qt::Key_C, Qt::ControlModifier, "\x03"},
          {Qt::Key_V, Qt::ControlModifier, "\x16"},
          {Qt::Key_X, Qt::ControlModifier, "\x18"},
          {Qt::Key_Z, Qt::ControlModifier, "\x1A"},
          {Qt::Key_O, Qt::ControlModifier, "\x0F"},
          {Qt::Key_S, Qt::ControlModifier, "\x13"},
          {Qt::Key_F6, Qt::NoModifier, ""},
          {Qt::Key_F6, Qt::ShiftModifier, ""}},
         "",
         0},
        {"editing keys type nothing",
         "ab",
         {{Qt::Key_Delete, Qt::NoModifier, "\x7F"},
          {Qt::Key_Left, Qt::NoModifier, ""},
          {Qt::Key_A, Qt::AltModifier, "a"}},
         "",
         0},
    };
    for (const Case& c : cases) {
      ViewUnderTest t({c.source});
      t.Type(c.keys);
      QVERIFY2(t.typed() == c.typed, c.name);
      QVERIFY2(t.exercise().keyStats().m_errorCount == c.errors, c.name);
      // A key that typed nothing must not start the clock either.
      QVERIFY2((t.exercise().startTime() != 0) == !c.typed.empty(), c.name);
    }
  }

  void charactersComposedByTheInputMethodAreTyped() {
    // Dead keys and compose sequences reach the view through the input method, which gives
    // the finished character as its commit string; what is still being composed types
    // nothing.
    struct Case {
      const char* name;
      QString preedit;
      QString commit;
      std::string typed;
    };
    const Case cases[] = {
        {"dead acute then e", QString(), QStringLiteral("\u00E9"), "\xE9"},
        {"still composing", QStringLiteral("\u00B4"), QString(), ""},
        {"two characters at once", QString(), QStringLiteral("\u00E7a"),
         "\xE7"
         "a"},
        {"no Windows-1252 byte", QString(), QStringLiteral("\u4E2D"), ""},
    };
    for (const Case& c : cases) {
      ViewUnderTest t(
          {"\xE9\xE7"
           "a"});
      QVERIFY2(t.view.testAttribute(Qt::WA_InputMethodEnabled), c.name);
      QInputMethodEvent event(c.preedit, {});
      event.setCommitString(c.commit);
      QApplication::sendEvent(&t.view, &event);
      QVERIFY2(t.typed() == c.typed, c.name);
    }
  }

  void tabStaysInTheView() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    pellimore::CSettings settings;
    CPellimoreDoc document;
    Edit(document.session().exercise()).m_sourceLines.AppendLine("\t\t");
    Edit(document.session().exercise()).m_typedLines.EnsureLines(1);
    CDigitPictures pictures;
    CGaugeBar bar(pictures);
    auto* view = new CPellimoreView(document, settings, bar);
    layout->addWidget(view);
    layout->addWidget(other);
    window.show();
    view->LayoutExercise();
    view->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(document.exercise().typedLines().GetLine(0), std::string("\t"));
  }

  void wrongKeysRaiseTheErrorCountOnTheBar() {
    ViewUnderTest t({"abcdefghijklmnop"});
    t.bar.ShowErrorCount(0);
    t.Type(Chars("a"));
    QCOMPARE(t.bar.shownErrors(), (pellimore::ErrorDigits{kBlankDigit, kBlankDigit, 0}));
    t.Type(Chars("xxxxxxxxxxxx"));
    QCOMPARE(t.bar.shownErrors(), (pellimore::ErrorDigits{kBlankDigit, 1, 2}));
    QCOMPARE(t.gauge("progressGauge"), 81);  // 13 of 16
    QCOMPARE(t.gauge("accuracyGauge"), 0);   // 100 - 12 x 200 / 13 is below zero
  }

  // A key repaints the rows it can have changed, and no more: its own row, from the caret it
  // left when it moved on along the row, and also the row it left when it moved to another
  // line. The view is taller than the document, so nothing scrolls.
  void keysRepaintOnlyTheCellsTheyChange() {
    // Where the caret stood before the key and stands after it, in the viewport.
    struct Carets {
      QRect before;
      QRect after;
      int right;
      // Where a caret would stand at the end of the first row: over the last character typed
      // there, and past it.
      QRect endOfFirstRow;
      // A row from a caret's left edge to the viewport's right, as high as the caret: to the
      // bottom serif, one pixel into the row below.
      QRect rowFrom(const QRect& caret) const {
        return QRect(caret.left(), caret.top(), right - caret.left(), caret.height());
      }
    };
    struct Case {
      const char* name;
      const char* before;
      std::vector<Key> keys;
      QRegion (*expected)(const Carets&);
    };
    const Case cases[] = {
        // The source's own character moves no other cell of the row.
        {.name = "correct key",
         .before = "",
         .keys = Chars("a"),
         .expected = [](const Carets& c) { return QRegion(c.before.united(c.after)); }},
        // Any other may be wider or narrower and move the rest of the row.
        {.name = "wrong key",
         .before = "ab",
         .keys = Chars("x"),
         .expected = [](const Carets& c) { return QRegion(c.rowFrom(c.before)); }},
        {.name = "Backspace on the row",
         .before = "ab",
         .keys = {kBackspace},
         .expected = [](const Carets& c) { return QRegion(c.rowFrom(c.after)); }},
        // The row's last character, typed as it stands, moves no cell either.
        {.name = "key that ends the line",
         .before = "abc de",
         .keys = Chars("f"),
         .expected =
             [](const Carets& c) { return QRegion(c.before.united(c.endOfFirstRow)) + c.after; }},
        {.name = "wrong key that ends the line",
         .before = "abc de",
         .keys = Chars("x"),
         .expected = [](const Carets& c) { return QRegion(c.rowFrom(c.before)) + c.after; }},
        {.name = "Backspace over the line end",
         .before = "abc def",
         .keys = {kBackspace},
         .expected = [](const Carets& c) { return QRegion(c.rowFrom(c.after)) + c.before; }},
        // The Backspace took back the row's last character: a wrong key there ends the line
        // again, as any wrong key that ends the line does.
        {.name = "wrong key after Backspace at a line start",
         .before = "abc def",
         .keys = {kBackspace, Char('x')},
         .expected = [](const Carets& c) { return QRegion(c.rowFrom(c.before)) + c.after; }},
    };
    for (const Case& c : cases) {
      ViewUnderTest t({"abc def", "ghi", "jkl"}, QSize(750, 700));
      t.Type(Chars(c.before));
      for (std::size_t k = 0; k + 1 < c.keys.size(); ++k) {
        t.Press(c.keys[k]);
      }
      t.Paint();
      const QRect before = CaretInViewport(t);
      PaintSpy spy(t.view.viewport());
      t.Press(c.keys.back());
      t.Paint();
      QtDrawingSurface measure(nullptr, t.view.viewport(), {});
      measure.SelectTextFont(t.settings.font_name, t.settings.font_size);
      const int endOfFirstRow = measure.GetTextExtent(t.typed(0)).cx - t.view.layout().caretX;
      const QRect after = CaretInViewport(t);
      const Carets carets{before, after, t.view.viewport()->width(),
                          after.translated(endOfFirstRow, -t.view.layout().lineHeight)};
      QVERIFY2(spy.regions.size() == 1, c.name);
      QVERIFY2(spy.regions[0] == c.expected(carets), c.name);
      QVERIFY2(ShowsAFreshPaint(t.view), c.name);
    }
  }

  // A key that ends the line is painted where the view stands, as any key is, before the view
  // scrolls a row: the scroll then paints only the row it brings into view.
  void aLineEndShowsBeforeTheViewScrolls() {
    for (const Key& last : {Char('d'), Char('x')}) {
      ViewUnderTest t(std::vector<std::string>(30, "ab cd"), QSize(750, 300));
      t.Type(Chars("ab c"));
      t.Paint();
      const int before = t.scroll();
      PaintSpy spy(t.view.viewport(), t.view.verticalScrollBar());
      t.Press(last);
      const int height = t.view.layout().lineHeight;
      QVERIFY(t.scroll() == before + height);
      QCOMPARE(spy.regions.size(), std::size_t{2});
      QCOMPARE(spy.scrolls[0], before);
      // The row typed on from the caret before the key to the right edge, and the caret on
      // the row below, where the view stood.
      const int rowTop = pellimore::kTextTop - before;
      QCOMPARE(spy.regions[0].boundingRect().top(), rowTop);
      QCOMPARE(spy.regions[0].boundingRect().bottom(), rowTop + 2 * height);
      QCOMPARE(spy.scrolls[1], before + height);
      const QRect viewport = t.view.viewport()->rect();
      QCOMPARE(spy.regions[1], QRegion(viewport.adjusted(0, viewport.height() - height, 0, 0)));
      t.Paint();
      QVERIFY(ShowsAFreshPaint(t.view));
    }
  }

  // Keys of every kind, with scrolling and with the line moving down the view at the end of
  // the document: after each, the screen shows what a full repaint would.
  void partialRepaintsShowWhatAFullRepaintShows() {
    ViewUnderTest t(std::vector<std::string>(30, "ab cd"), QSize(750, 300));
    const std::vector<Key> keys = Chars("ab cdab xdab");
    const auto check = [&](const Key& key) {
      t.Press(key);
      t.Paint();
      QVERIFY2(ShowsAFreshPaint(t.view), qPrintable(key.text));
    };
    for (const Key& key : keys) {
      check(key);
    }
    for (const Key& key : {kBackspace, kBackspace, kBackspace, Char('d'), Char('a')}) {
      check(key);
    }
    QVERIFY(t.scroll() > 0);
    const auto expected = [&] {
      const std::string_view line = t.exercise().sourceLines().LineView(t.exercise().line());
      const auto column = static_cast<std::size_t>(t.exercise().column());
      return column < line.size() ? line[column] : ' ';
    };
    while (t.exercise().line() < 28) {
      check(Char(static_cast<unsigned char>(expected())));
    }
    QCOMPARE(t.scroll(), t.view.verticalScrollBar()->maximum());
  }

  void drawsTypedCharactersInTheirColoursAndTheCaretAfterThem() {
    ViewUnderTest t({"abcd"});
    t.Type(Chars("ax"));
    t.Paint();
    const QImage image = OnScreen(t.view);

    QtDrawingSurface measure(nullptr, t.view.viewport(), {});
    measure.SelectTextFont(t.settings.font_name, t.settings.font_size);
    const std::vector<int> x = measure.GetPrefixWidths("axcd");
    const int textHeight = measure.GetTextExtent("a").cy;
    const auto cell = [&](int j) {
      return QRect(pellimore::kTextLeft + x[j], pellimore::kTextTop, x[j + 1] - x[j], textHeight);
    };
    const QRgb background = Rgb(kBackground);
    QCOMPARE(ColoursIn(image, cell(0)).contains(Rgb(kGood)), true);
    QCOMPARE(ColoursIn(image, cell(0)).contains(Rgb(kBad)), false);
    QCOMPARE(ColoursIn(image, cell(1)).contains(Rgb(kBad)), true);
    QCOMPARE(ColoursIn(image, cell(3)).contains(Rgb(kSource)), true);
    QCOMPARE(image.pixel(pellimore::kTextLeft - 10, pellimore::kTextTop + 5) | 0xFF000000u,
             background);

    // The caret: a bar after the second character with serifs that stop short of x + 5.
    const int caretX = pellimore::kTextLeft + x[2];
    const int top = pellimore::kTextTop;
    const int bottom = top + t.view.layout().lineHeight;
    const QRgb caret = Rgb(pellimore::kCaretColour);
    QCOMPARE(image.pixel(caretX, top + 3) | 0xFF000000u, caret);
    QCOMPARE(image.pixel(caretX - 5, top) | 0xFF000000u, caret);
    QCOMPARE(image.pixel(caretX + 4, bottom) | 0xFF000000u, caret);
    QVERIFY((image.pixel(caretX + 5, bottom) | 0xFF000000u) != caret);
  }

  // Ctrl+plus and Ctrl+minus change the typing size: at every size the rows stand as far
  // apart as the font needs and no farther, the caret runs from the top of its row through
  // the text to the next row, and at the default size everything stands as it always has.
  void rowsAndCaretFollowTheTextSize() {
    struct Case {
      const char* name;
      int tenths;
    };
    const Case cases[] = {
        {"the smallest", 60}, {"small", 80},  {"ten points", 100}, {"the default", 140},
        {"eighteen", 180},    {"large", 280}, {"very large", 480}, {"the largest", 720},
    };
    for (const Case& c : cases) {
      ViewUnderTest t({"ab cd", "ef gh"});
      t.view.resize(900, 600);
      t.settings.font_size = c.tenths;
      t.view.TextSizeChanged();
      t.Type(Chars("a"));
      t.Paint();

      QtDrawingSurface measure(nullptr, t.view.viewport(), {});
      measure.SelectMeasuringFont();
      const int measuring = measure.GetTextExtent(pellimore::kLineHeightSample).cy;
      measure.SelectTextFont(t.settings.font_name, c.tenths);
      QFont font(QString::fromStdString(t.settings.font_name));
      font.setPointSizeF(c.tenths / 10.0);
      const QFontMetrics metrics(QFont(font, t.view.viewport()));
      const int lineSpacing = metrics.lineSpacing();
      const int pitch = t.view.layout().lineHeight;
      QVERIFY2(pitch >= lineSpacing, c.name);
      QVERIFY2(pitch * 2 <= lineSpacing * 3, c.name);
      if (c.tenths == pellimore::kMeasuredTextTenths) {
        QCOMPARE(pitch, measuring);
      }

      // The second row's text begins one pitch below the first's, and nothing is drawn
      // between the bottom of the first row's text and it.
      const QImage image = OnScreen(t.view);
      const int top = pellimore::kTextTop;
      const int textHeight = measure.GetTextExtent("e").cy;
      const int rowWidth = measure.GetTextExtent("ef gh").cx;
      const QRect secondRow(pellimore::kTextLeft, top + pitch, rowWidth, textHeight);
      QVERIFY2(ColoursIn(image, secondRow) != QSet<QRgb>{Rgb(kBackground)}, c.name);
      const QRect caret = CaretInViewport(t);
      if (pitch > textHeight + 1) {
        const QRect gap(QPoint(caret.right() + 1, top + textHeight),
                        QPoint(pellimore::kTextLeft + rowWidth, top + pitch - 1));
        QVERIFY2(ColoursIn(image, gap) == QSet<QRgb>{Rgb(kBackground)}, c.name);
      }

      // The caret after the "a": its bar covers the text's height, its serifs stand at the
      // top of the row and at the top of the next, and nothing of it is drawn beyond.
      QCOMPARE(caret.top(), top);
      QCOMPARE(caret.bottom(), top + pitch);
      const int caretX = caret.left() + pellimore::kCaretSerifHalfWidth;
      const QRgb colour = Rgb(pellimore::kCaretColour);
      QCOMPARE(image.pixel(caretX, top + textHeight - 1) | 0xFF000000u, colour);
      QCOMPARE(image.pixel(caretX - pellimore::kCaretSerifHalfWidth, top + pitch) | 0xFF000000u,
               colour);
      QVERIFY2((image.pixel(caretX, top + pitch + 1) | 0xFF000000u) != colour, c.name);
      QVERIFY2((image.pixel(caretX, top - 1) | 0xFF000000u) != colour, c.name);
    }
  }

  void caretLeftOnAnotherRowIsErased() {
    // A view taller than the document never scrolls, so the key after the Backspace is a
    // current-row repaint although the caret stood at the end of the row above.
    ViewUnderTest t({"ab", "cd"}, QSize(750, 700));
    t.Type(Chars("ab"));
    t.Press({Qt::Key_Backspace, Qt::NoModifier, "\b"});
    t.Paint();
    const QRect oldCaret = QRect(QPoint(pellimore::kTextLeft + t.view.layout().caretX - 5,
                                        pellimore::kTextTop + t.view.layout().caretY),
                                 QSize(11, t.view.layout().lineHeight + 1));
    const QRgb caret = Rgb(pellimore::kCaretColour);
    QVERIFY(ColoursIn(OnScreen(t.view), oldCaret).contains(caret));

    PaintSpy spy(t.view.viewport());
    t.Type(Chars("c"));
    t.Paint();
    QCOMPARE(t.exercise().line(), 1);
    QVERIFY(spy.regions.back().boundingRect() != t.view.viewport()->rect());
    QVERIFY(!ColoursIn(OnScreen(t.view), oldCaret).contains(caret));
  }

  void lastCharacterShowsWithoutACaretAndOpensTheEndSheet() {
    ViewUnderTest t({"ab"});
    t.Type(Chars("ab"));
    t.Paint();
    QCOMPARE(t.endSheets, 1);
    QVERIFY(t.exercise().finished());
    QVERIFY(!t.view.timer().isActive());
    const QImage image = OnScreen(t.view);
    QVERIFY(!ColoursIn(image, image.rect()).contains(Rgb(pellimore::kCaretColour)));
    QVERIFY(ColoursIn(image, image.rect()).contains(Rgb(kGood)));
    QCOMPARE(t.gauge("progressGauge"), 100);

    // Keys after the end change nothing and open nothing.
    t.Type(Chars("xx"));
    QCOMPARE(t.typed(), std::string("ab"));
    QCOMPARE(t.exercise().keyStats().m_errorCount, 0);
    QCOMPARE(t.endSheets, 1);
  }

  void escapeEndsTheExercise() {
    for (const char* before : {"", "a"}) {
      ViewUnderTest t({"abc"});
      t.Type(Chars(before));
      t.Press({Qt::Key_Escape, Qt::NoModifier, "\x1B"});
      QVERIFY2(t.exercise().finished(), before);
      QVERIFY2(t.endSheets == 1, before);
      QVERIFY2(!t.view.timer().isActive(), before);
      t.Paint();
      const QImage image = OnScreen(t.view);
      QVERIFY2(!ColoursIn(image, image.rect()).contains(Rgb(pellimore::kCaretColour)), before);
    }
  }

  void timerRunsFromTheFirstCharacter() {
    pellimore::ManualClock clock(50'000);
    ViewUnderTest t({"abcdefghijklmnopqrstuvwxyz"});
    t.Press({Qt::Key_Backspace, Qt::NoModifier, "\b"});
    QVERIFY(!t.view.timer().isActive());

    t.Type(Chars("a"));
    QVERIFY(t.view.timer().isActive());
    QCOMPARE(t.view.timer().interval(), 1000);

    clock.Advance(900);
    t.view.OnTimer();
    QCOMPARE(t.bar.shownClock(), (pellimore::ClockDigits{kBlankDigit, 0, 0, 0, false}));
    QCOMPARE(t.gauge("speedGauge"), 0);  // not one whole second yet

    t.Type(Chars("bcdefghijklmnopqrst"));  // 20 characters passed
    clock.Advance(64'100);                 // 65 s since the first character
    t.view.OnTimer();
    QCOMPARE(t.bar.shownClock(), (pellimore::ClockDigits{kBlankDigit, 1, 0, 5, true}));
    QCOMPARE(t.gauge("speedGauge"), 3);  // 20 x 10 / 65
  }

  void currentLineStaysAtTheTopUntilTheEndOfTheDocument() {
    std::vector<std::string> lines(40, "ab");
    ViewUnderTest t(lines);
    const int height = t.view.layout().lineHeight;
    QCOMPARE(t.scroll(), 0);
    t.Type(Chars("ab"));
    QCOMPARE(t.scroll(), height);
    t.Type(Chars("ab"));
    QCOMPARE(t.scroll(), 2 * height);

    // Near the end the document cannot scroll further; the line moves down the view.
    for (int i = 2; i < 38; ++i) {
      t.Type(Chars("ab"));
    }
    const int limit = t.view.verticalScrollBar()->maximum();
    QCOMPARE(limit, 40 * height + pellimore::kTextTop - t.view.viewport()->height());
    QCOMPARE(t.scroll(), limit);
    t.Type(Chars("ab"));
    t.Paint();
    QCOMPARE(t.scroll(), limit);
    QVERIFY(ShowsAFreshPaint(t.view));
  }

  // A typed Tab or control code shows as its control picture, as in the terminal.
  void controlCodesShowAsTheirPictures() {
    struct Case {
      unsigned char byte;
      char16_t shown;
    };
    const Case cases[] = {
        {.byte = 9, .shown = u'\u2409'},     // Tab
        {.byte = 1, .shown = u'\u2401'},     // Ctrl+A
        {.byte = 27, .shown = u'\u241B'},    // Escape
        {.byte = 127, .shown = u'\u2421'},   // Delete
        {.byte = 0x81, .shown = u'\u25A1'},  // undefined in Windows-1252
        {.byte = 0x80, .shown = u'\u20AC'},  // the euro sign is a character
        {.byte = 'a', .shown = u'a'},
    };
    for (const Case& c : cases) {
      QCOMPARE(QtDrawingSurface::DisplayChar(c.byte), QChar(c.shown));
    }
  }

  // Text that fits the view has nothing to scroll sideways, so no bar shows.
  void noSidewaysRangeWhenTheTextFits() {
    ViewUnderTest t({"a short line", "another"}, QSize(750, 500));
    QCOMPARE(t.view.horizontalScrollBar()->maximum(), 0);
    QVERIFY(!t.view.horizontalScrollBar()->isVisible());
    ViewUnderTest wide({std::string(200, 'w')}, QSize(750, 500));
    QVERIFY(wide.view.horizontalScrollBar()->maximum() > 0);
  }

  // On a line wider than the view the caret stays in sight: the view follows it to the
  // right and comes back to the left edge on the next line.
  void caretIsFollowedSideways() {
    ViewUnderTest t({std::string(200, 'w'), "w"}, QSize(400, 300));
    QScrollBar* sideways = t.view.horizontalScrollBar();
    for (int typed = 0; typed < 190; typed += 10) {
      t.Type(Chars(std::string(10, 'w').c_str()));
      const QRect caret = CaretInViewport(t);
      QVERIFY2(caret.left() >= 0 && caret.right() < t.view.viewport()->width(),
               qPrintable(QStringLiteral("caret at %1 after %2").arg(caret.left()).arg(typed)));
    }
    QVERIFY(sideways->value() > 0);
    // The line's last character moves the caret to the start of the next.
    t.Type(Chars(std::string(10, 'w').c_str()));
    QCOMPARE(t.exercise().line(), 1);
    QCOMPARE(sideways->value(), 0);
  }

  // However short the window, the line being typed is in sight, and it comes into sight
  // when the window is made shorter.
  void currentLineStaysInSightInAShortWindow() {
    std::vector<std::string> lines(40, "ab");
    for (const int height : {60, 90, 120}) {
      ViewUnderTest t(lines, QSize(400, height));
      for (int i = 0; i < 5; ++i) {
        t.Type(Chars("ab"));
        QVERIFY(t.view.viewport()->rect().contains(CaretInViewport(t)));
      }
    }
    ViewUnderTest t(lines, QSize(400, 400));
    t.Type(Chars("abab"));
    t.view.resize(400, 50);
    QApplication::processEvents();
    QVERIFY(t.view.viewport()->rect().contains(CaretInViewport(t)));
  }

  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(TypingViewTest)
#include "TypingViewTest.moc"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app/PellimoreApp.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/KeyboardGuide.h"
#include "gui/typing/MainFrame.h"
#include "gui/typing/PellimoreView.h"
#include "gui/widgets/Announcer.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/QtDrawingSurface.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "tests/practice/TestLanguage.h"

using pellimore::kBlankDigit;

namespace {

// What a dock adds around its contents: a title bar and a frame, well under this.
constexpr int kTitleAndFrameAllowance = 40;
// The bar's spacing between its pieces, with room for a style's own.
constexpr int kLargestGap = 40;

QColor CQColor(pellimore::Colour colour) {
  return QtDrawingSurface::ToQColor(colour);
}

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// Notes whether a widget's window has been made the active one.
struct ActivationWatch : QObject {
  explicit ActivationWatch(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      activated = true;
    }
    return false;
  }
  bool activated = false;
};

std::string Fixture(const char* name) {
  return std::string(PELLIMORE_TEST_DATA_DIR) + "/" + name;
}

// A main window whose wizard answers from a list and whose end sheet is only counted.
struct FrameUnderTest {
  FrameUnderTest() {
    // As the real wizard does: it opens a choice and selects an entry before Start or
    // Cancel, and Start starts the exercise of the path answered.
    frame.SetWizardRunner([this] {
      ++wizardRuns;
      pellimore::Session& session = app.m_session;
      session.SetExercisesFolder(PELLIMORE_TEST_DATA_DIR);
      pellimore::ChoiceModel& choice = session.BeginChoice();
      choice.Select(static_cast<int>(choice.entries().size()) - 1);
      if (answers.empty()) {
        session.CancelChoice();
        return false;
      }
      const std::string answer = answers.front();
      answers.pop_front();
      for (std::size_t i = 0; i < choice.entries().size(); ++i) {
        if (choice.entries()[i].path == answer) {
          choice.Select(static_cast<int>(i));
        }
      }
      return session.StartChosen().ok();
    });
    frame.SetEndSheetRunner([this](const pellimore::CTypingExercise& exercise) {
      ++endSheets;
      finishedAtEndSheet = exercise.finished();
    });
  }

  // Starts on `path`, as the program does at start-up.
  void Start(const char* path) {
    answers.push_back(Fixture(path));
    QVERIFY(frame.OnNewDocument());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
  }

  void Type(const char* text) { QTest::keyClicks(&frame.view(), QString::fromLatin1(text)); }
  const pellimore::CTypingExercise& exercise() { return frame.document().exercise(); }
  int gauge(const char* name) { return frame.gaugeBar().findChild<QProgressBar*>(name)->value(); }
  void ClickStop() {
    QTest::mouseClick(frame.gaugeBar().findChild<QPushButton*>("stopButton"), Qt::LeftButton);
  }

  CPellimoreApp app;
  CMainFrame frame{app.m_session};
  std::deque<std::string> answers;
  int wizardRuns = 0;
  int endSheets = 0;
  bool finishedAtEndSheet = false;
};

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

  // The profile of the tests' own, never the user's.
  QTemporaryDir m_config;

 private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

  // A screen reader names every control of the bar and says what the displays show.
  void barControlsHaveTheirNamesAndRoles() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    struct Case {
      const char* object;
      QAccessible::Role role;
      const char* name;
    };
    const Case cases[] = {
        {.object = "gaugeBar", .role = QAccessible::Window, .name = "Gauges"},
        {.object = "progressGauge", .role = QAccessible::ProgressBar, .name = "Progress 0 percent"},
        {.object = "speedGauge", .role = QAccessible::ProgressBar, .name = "Speed"},
        {.object = "accuracyGauge", .role = QAccessible::ProgressBar, .name = "Accuracy"},
        {.object = "stopButton", .role = QAccessible::Button, .name = "Stop"},
        // A display's text is its name and what it shows, as a label reads.
        {.object = "clock", .role = QAccessible::StaticText, .name = "Time 0:00"},
        {.object = "errorCount", .role = QAccessible::StaticText, .name = "Errors 0"},
        {.object = "typingView", .role = QAccessible::EditableText, .name = "Exercise"},
    };
    for (const Case& c : cases) {
      QObject* object = t.frame.findChild<QObject*>(QString::fromLatin1(c.object));
      QVERIFY2(object != nullptr, c.object);
      QAccessibleInterface* accessible = Accessible(object);
      QVERIFY2(accessible != nullptr, c.object);
      QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(c.name));
      if (std::string_view(c.object) != "gaugeBar") {  // docked, a pane of the window
        QCOMPARE(accessible->role(), c.role);
      }
    }
    // The gauges offer no value of their own, which a screen reader would speak at every
    // change while the learner types: their figures are in their names.
    CGaugeBar& bar = t.frame.gaugeBar();
    QCOMPARE(Accessible(bar.findChild<QObject*>("speedGauge"))->valueInterface(), nullptr);
    bar.ShowFigures(40, 96.4);
    bar.ShowSpeedFigure(42.2);
    QCOMPARE(Accessible(bar.findChild<QObject*>("speedGauge"))->text(QAccessible::Name),
             QStringLiteral("Speed 42 words per minute"));
    QCOMPARE(Accessible(bar.findChild<QObject*>("accuracyGauge"))->text(QAccessible::Name),
             QStringLiteral("Accuracy 96 percent"));
    // The displays are read as text, not as the images of their digits.
    QAccessibleInterface* clock = Accessible(bar.findChild<QObject*>("clock"));
    QAccessibleInterface* errors = Accessible(bar.findChild<QObject*>("errorCount"));
    QCOMPARE(clock->childCount(), 0);
    QCOMPARE(clock->text(QAccessible::Value), QStringLiteral("0:00"));
    QCOMPARE(errors->text(QAccessible::Value), QStringLiteral("0"));
    bar.ShowClock(65);
    bar.ShowErrorCount(12);
    QCOMPARE(clock->text(QAccessible::Value), QStringLiteral("1:05"));
    QCOMPARE(clock->text(QAccessible::Name), QStringLiteral("Time 1:05"));
    QCOMPARE(errors->text(QAccessible::Value), QStringLiteral("12"));
    QCOMPARE(errors->text(QAccessible::Name), QStringLiteral("Errors 12"));
    bar.ShowClock(100 * 60);
    QCOMPARE(clock->text(QAccessible::Value), QStringLiteral("99:59"));
  }

  // The typing view gives a screen reader the exercise's text, the caret and what has been
  // typed, and tells it of every character typed.
  void typingViewIsReadAsText() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    const pellimore::CTypingExercise& exercise = t.exercise();
    QString expected;
    for (int row = 0; row < exercise.sourceLines().GetLineCount(); ++row) {
      expected += QString::fromLatin1(exercise.sourceLines().GetLine(row)) +
                  (row + 1 < exercise.sourceLines().GetLineCount() ? "\n" : "");
    }
    QVERIFY(expected.size() > 3);
    QAccessibleInterface* view = Accessible(&t.frame.view());
    QAccessibleTextInterface* text = view->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), expected);
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(view->text(QAccessible::Value), QString());

    // What a screen reader is told as inserted text, and where the caret goes.
    QSignalSpy typed(&t.frame.view(), &CPellimoreView::textTyped);
    QSignalSpy taken(&t.frame.view(), &CPellimoreView::textTaken);
    // The first row whole ("ab"): the caret goes on to the start of the next.
    const QString first = expected.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(first.size(), 2);
    t.Type(qPrintable(first));
    QCOMPARE(text->cursorPosition(), 3);
    QCOMPARE(view->text(QAccessible::Value), first + QLatin1Char('\n'));
    QCOMPARE(typed.size(), 2);
    QCOMPARE(typed.at(0), (QVariantList{0, first.left(1), 1}));
    QCOMPARE(typed.at(1), (QVariantList{1, first.mid(1, 1), 3}));
    // One Backspace at the start of a row takes back the row before's last character, and
    // the line end with it.
    QTest::keyClick(&t.frame.view(), Qt::Key_Backspace);
    QCOMPARE(text->cursorPosition(), 1);
    QCOMPARE(view->text(QAccessible::Value), first.left(1));
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.at(0), (QVariantList{1, first.mid(1, 1) + QStringLiteral("\n")}));
    // Where a character stands on screen, and back.
    for (const int offset : {0, 1, 3, 4}) {
      const QRect at = text->characterRect(offset);
      QVERIFY(!at.isEmpty());
      QCOMPARE(text->offsetAtPoint(at.center()), offset);
    }
  }

  // On a desktop set to high contrast the exercise takes the desktop's colours.
  void highContrastDesktopGivesTheExerciseItsColours() {
    struct Case {
      const char* name;
      QColor base, text, link;
      pellimore::Colour wrong;
    };
    const Case cases[] = {
        {.name = "dark", .base = Qt::black, .text = Qt::white, .link = Qt::cyan, .wrong = 0x00FFFF},
        {.name = "light",
         .base = Qt::white,
         .text = Qt::black,
         .link = Qt::darkBlue,
         .wrong = 0x0000C0},
    };
    const QPalette before = QApplication::palette();
    qputenv("GTK_THEME", "HighContrastInverse");
    for (const Case& c : cases) {
      QPalette palette = before;
      palette.setColor(QPalette::Base, c.base);
      palette.setColor(QPalette::Text, c.text);
      palette.setColor(QPalette::Link, c.link);
      QApplication::setPalette(palette);
      FrameUnderTest t;
      const pellimore::CSettings& settings = t.app.m_session.settings();
      QCOMPARE(QtDrawingSurface::ToQColor(settings.col_bgnd), c.base);
      QCOMPARE(QtDrawingSurface::ToQColor(settings.col_srce), c.text);
      QCOMPARE(QtDrawingSurface::ToQColor(settings.col_good), c.link);
      QCOMPARE(settings.col_bad, c.wrong);
    }
    qunsetenv("GTK_THEME");
    QApplication::setPalette(before);
    FrameUnderTest plain;
    QCOMPARE(plain.app.m_session.settings().col_bgnd, pellimore::CSettings().col_bgnd);
  }

  // Ctrl+plus and Ctrl+minus change the text size while typing; the size is kept for the
  // next start.
  void textSizeChangesAndIsKept() {
    {
      FrameUnderTest t;
      t.Start("Lesson 3.txt");
      t.Type("x");
      const int size = t.app.m_session.settings().font_size;
      const int rows = t.frame.view().layout().lineHeight;
      t.frame.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&t.frame));
      for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&t.frame.view(), Qt::Key_Plus, Qt::ControlModifier);
      }
      QCOMPARE(t.app.m_session.settings().font_size, size + 5 * 20);
      QVERIFY(t.frame.view().layout().lineHeight > rows);
      QTest::keyClick(&t.frame.view(), Qt::Key_Minus, Qt::ControlModifier);
      QCOMPARE(t.app.m_session.settings().font_size, size + 4 * 20);
      // Nothing was typed by those keys.
      QCOMPARE(t.exercise().typedLines().GetLine(0), std::string("x"));
    }
    FrameUnderTest again;
    QVERIFY(again.app.m_session.settings().font_size > 0);
    const int kept = again.app.m_session.settings().font_size;
    QSettings(QStringLiteral("Brackenfold"), QStringLiteral("Pellimore")).clear();
    FrameUnderTest fresh;
    QVERIFY(fresh.app.m_session.settings().font_size < kept);
  }

  // Down to the smallest size and up to the largest, the rows go with the text: closer than
  // the default's at 6 points, wider at 72, and the keys beyond either end change nothing.
  void rowsFollowTheTextSizeToEitherEnd() {
    QSettings(QStringLiteral("Brackenfold"), QStringLiteral("Pellimore")).clear();
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    t.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.frame));
    const int defaultRows = t.frame.view().layout().lineHeight;
    const auto press = [&](Qt::Key key, int times) {
      for (int i = 0; i < times; ++i) {
        QTest::keyClick(&t.frame.view(), key, Qt::ControlModifier);
      }
      return t.frame.view().layout().lineHeight;
    };
    const int smallest = press(Qt::Key_Minus, 40);
    QCOMPARE(t.app.m_session.settings().font_size, 60);
    QVERIFY(smallest * 2 < defaultRows);
    QCOMPARE(press(Qt::Key_Minus, 1), smallest);
    const int largest = press(Qt::Key_Plus, 40);
    QCOMPARE(t.app.m_session.settings().font_size, 720);
    QVERIFY(largest > defaultRows * 4);
    QCOMPARE(press(Qt::Key_Plus, 1), largest);
    QVERIFY(t.exercise().typedLines().GetLine(0).empty());
    QSettings(QStringLiteral("Brackenfold"), QStringLiteral("Pellimore")).clear();
  }

  void windowHasTheViewAndTheBarAndNoMenu() {
    FrameUnderTest t;
    t.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.frame));
    // The bar along the bottom fits the window's width rather than widening it; the window
    // is as much higher as the keyboard guide above the bar needs.
    QCOMPARE(t.frame.size(), QSize(750, 600 + t.frame.keyboardGuide().sizeHint().height()));
    QVERIFY(t.frame.keyboardGuideBar().geometry().bottom() < t.frame.gaugeBar().geometry().top());
    QCOMPARE(t.frame.windowTitle(), QStringLiteral("Pellimore"));
    QVERIFY(t.frame.menuWidget() == nullptr);
    QCOMPARE(t.frame.dockWidgetArea(&t.frame.gaugeBar()), Qt::BottomDockWidgetArea);
    const QDockWidget::DockWidgetFeatures features = t.frame.gaugeBar().features();
    QVERIFY(features.testFlag(QDockWidget::DockWidgetMovable));
    QVERIFY(features.testFlag(QDockWidget::DockWidgetFloatable));
    QVERIFY(!features.testFlag(QDockWidget::DockWidgetClosable));
    QCOMPARE(t.frame.gaugeBar().allowedAreas(), Qt::AllDockWidgetAreas);
    // Docked bars are never tabbed over each other, which would hide one of them.
    QVERIFY(!t.frame.dockOptions().testFlag(QMainWindow::AllowTabbedDocks));
    QStringList texts;
    for (const QLabel* label : t.frame.gaugeBar().findChildren<QLabel*>()) {
      if (!label->text().isEmpty() && !label->objectName().endsWith(QLatin1String("Figure"))) {
        texts << label->text();
      }
    }
    QCOMPARE(texts, (QStringList{"Progress", "Speed", "Accuracy"}));
    QCOMPARE(t.frame.gaugeBar().findChild<QPushButton*>("stopButton")->text(),
             QStringLiteral("Stop"));
    QCOMPARE(t.frame.gaugeBar().shownClock(),
             (pellimore::ClockDigits{kBlankDigit, 0, 0, 0, false}));
    QCOMPARE(t.frame.gaugeBar().shownErrors(),
             (pellimore::ErrorDigits{kBlankDigit, kBlankDigit, 0}));
  }

  // Beside each gauge its figure: progress and accuracy at every key, words per minute at
  // every tick of the clock, words counted as the summary counts them.
  void gaugesShowTheirFigures() {
    pellimore::ManualClock clock(10'000);
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    CGaugeBar& bar = t.frame.gaugeBar();
    const QString none = QStringLiteral("\u2014");
    QCOMPARE(bar.progressFigure(), QStringLiteral("0 %"));
    QCOMPARE(bar.speedFigure(), none);
    QCOMPARE(bar.accuracyFigure(), none);
    t.Type("ax");  // "ab": one error in two
    QCOMPARE(bar.progressFigure(), QStringLiteral("50 %"));
    QCOMPARE(bar.accuracyFigure(), QStringLiteral("50 %"));
    QCOMPARE(t.gauge("accuracyGauge"), 0);  // the gauge is empty at 50 %
    t.Type("c");                            // on the second line
    QCOMPARE(bar.accuracyFigure(), QStringLiteral("66 %"));
    QCOMPARE(t.gauge("accuracyGauge"), 33);
    // Two words ("ax", "c") in ten seconds: twelve a minute.
    clock.Advance(10'000);
    t.frame.view().OnTimer();
    QCOMPARE(bar.speedFigure(), QStringLiteral("12 wpm"));
    QCOMPARE(Accessible(bar.findChild<QProgressBar*>("speedGauge"))->text(QAccessible::Description),
             QStringLiteral("12 wpm"));
  }

  // A slow typist of a long text passes 100 minutes: the clock and the count stay at their
  // largest values instead of starting again from 0.
  void displaysStayAtTheirLargestValues() {
    FrameUnderTest t;
    t.frame.gaugeBar().ShowClock(100 * 60 + 5);
    t.frame.gaugeBar().ShowErrorCount(1000);
    QCOMPARE(t.frame.gaugeBar().shownClock(), (pellimore::ClockDigits{9, 9, 5, 9, true}));
    QCOMPARE(t.frame.gaugeBar().shownErrors(), (pellimore::ErrorDigits{9, 9, 9}));
  }

  // The guide lights the key of the next character of the exercise started, follows the
  // keys typed, and F9 hides and shows it.
  void keyboardGuideFollowsTheExercise() {
    FrameUnderTest t;
    pellimore::Session& session = t.app.m_session;
    QVERIFY(session.keyboards().Load(PELLIMORE_SOURCE_DIR "/data/keyboards.txt"));
    QVERIFY(session.layouts().Load(PELLIMORE_SOURCE_DIR "/data/fingers.txt"));
    t.Start("Lesson 3.txt");
    CKeyboardGuide& guide = t.frame.keyboardGuide();
    QVERIFY(guide.keyboard().HasKeys());
    QCOMPARE(guide.accessibleName(), QStringLiteral("Next: a, left little finger"));
    t.Type("a");
    guide.FollowNow();
    QCOMPARE(guide.accessibleName(), QStringLiteral("Next: b, left index finger"));
    t.Type("x");
    guide.FollowNow();
    QCOMPARE(guide.accessibleName(), QStringLiteral("Next: c, left middle finger"));
    // One Backspace at the start of a line takes the wrong key back, and the guide follows.
    QTest::keyClick(&t.frame.view(), Qt::Key_Backspace);
    guide.FollowNow();
    QCOMPARE(guide.accessibleName(), QStringLiteral("Next: b, left index finger"));

    QVERIFY(t.frame.keyboardGuideBar().isVisible());
    QTest::keyClick(&t.frame.view(), Qt::Key_F9);
    QVERIFY(!t.frame.keyboardGuideBar().isVisible());
    QVERIFY(!t.frame.keyboardGuideAction().isChecked());
    QTest::keyClick(&t.frame.view(), Qt::Key_F9);
    QVERIFY(t.frame.keyboardGuideBar().isVisible());
  }

  void keyboardOffInTheSettingsStartsWithTheGuideHidden() {
    CPellimoreApp app;
    app.m_session.settings().keyboard = false;
    CMainFrame frame{app.m_session};
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!frame.keyboardGuideBar().isVisible());
    QCOMPARE(frame.size(), QSize(750, 600));
  }

  void titleNamesTheExerciseFile() {
    struct Case {
      const char* path;
      const char* title;
    };
    const Case cases[] = {
        {"/home/u/exercises/Lesson 3.txt", "Lesson 3 - Pellimore"},
        {"/x/my.story.txt", "my.story - Pellimore"},
        {"/x/Fran\xC3\xA7"
         "ais",
         "Fran\xC3\xA7"
         "ais - Pellimore"},                          // spelt as the file system does
        {"/x/draft[*].txt", "draft[*] - Pellimore"},  // not taken for the modified mark
    };
    FrameUnderTest t;
    t.frame.winId();  // the title as the window system is given it
    for (const Case& c : cases) {
      t.frame.SetExerciseTitle(pellimore::ExerciseTitle(c.path));
      QCOMPARE(t.frame.windowHandle()->title(), QString::fromUtf8(c.title));
    }
  }

  void cancelledFirstWizardLoadsNothing() {
    FrameUnderTest t;
    QVERIFY(!t.frame.OnNewDocument());
    QCOMPARE(t.wizardRuns, 1);
    QCOMPARE(t.frame.windowTitle(), QStringLiteral("Pellimore"));
    QCOMPARE(t.exercise().sourceLines().GetLineCount(), 0);
  }

  void newExerciseStartsFromAFreshState() {
    pellimore::ManualClock clock(10'000);
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    QCOMPARE(t.frame.windowTitle(), QStringLiteral("Lesson 3 - Pellimore"));
    QCOMPARE(t.exercise().sourceLines().GetLine(0), std::string("ab"));
    t.Type("ax");
    clock.Advance(3'000);
    t.frame.view().OnTimer();
    QVERIFY(t.frame.view().timer().isActive());

    // Ctrl+N, cancelled: everything stays as it was, the name the report quotes included,
    // though the wizard had another exercise selected.
    const pellimore::CTypingExercise* before = &t.exercise();
    QTest::keyClick(&t.frame.view(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(t.wizardRuns, 2);
    QCOMPARE(t.app.m_session.exerciseName(), std::string("Lesson 3"));
    QCOMPARE(&t.exercise(), before);
    QCOMPARE(t.exercise().typedLines().GetLine(0), std::string("ax"));
    QCOMPARE(t.frame.gaugeBar().shownErrors().units, 1);
    QCOMPARE(t.frame.gaugeBar().shownClock().seconds, 3);
    QVERIFY(t.frame.view().timer().isActive());
    QCOMPARE(t.frame.windowTitle(), QStringLiteral("Lesson 3 - Pellimore"));

    // Ctrl+N, then Start: a fresh exercise, and the bar starts over.
    t.answers.push_back(Fixture("Second.txt"));
    QTest::keyClick(&t.frame.view(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(t.wizardRuns, 3);
    QCOMPARE(t.app.m_session.exerciseName(), std::string("Second"));
    QCOMPARE(t.frame.windowTitle(), QStringLiteral("Second - Pellimore"));
    QCOMPARE(t.exercise().sourceLines().GetLine(0), std::string("xyz"));
    QCOMPARE(t.exercise().typedLines().GetLine(0), std::string(""));
    QCOMPARE(t.exercise().keyStats().m_errorCount, 0);
    QCOMPARE(t.exercise().startTime(), pellimore::Tick{0});
    QVERIFY(!t.frame.view().timer().isActive());
    QCOMPARE(t.frame.gaugeBar().shownErrors().units, 0);
    QCOMPARE(t.frame.gaugeBar().shownClock().seconds, 0);
    QCOMPARE(t.gauge("progressGauge"), 0);
    QCOMPARE(t.gauge("accuracyGauge"), 0);
    QCOMPARE(t.gauge("speedGauge"), 0);

    // The new exercise is typed like the first.
    t.Type("xy");
    QCOMPARE(t.exercise().typedLines().GetLine(0), std::string("xy"));
    QCOMPARE(t.exercise().keyStats().m_errorCount, 0);
  }

  void stopEndsOnlyARunningExercise() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    t.ClickStop();
    QCOMPARE(t.endSheets, 0);  // before the first character
    QVERIFY(!t.exercise().finished());

    t.Type("a");
    t.ClickStop();
    QCOMPARE(t.endSheets, 1);
    QVERIFY(t.finishedAtEndSheet);
    QVERIFY(t.exercise().endTime() != 0);
    QVERIFY(!t.frame.view().timer().isActive());

    t.ClickStop();  // after the end
    t.Type("b");
    QCOMPARE(t.endSheets, 1);
    QCOMPARE(t.exercise().typedLines().GetLine(0), std::string("a"));
  }

  // The key that ends the exercise is handled to its end before the end sheet opens, from
  // the event loop: the sheet's own loop never runs inside the key's handler.
  void theEndSheetOpensOnceTheEndingKeyIsHandled() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    t.Type("a");
    QTest::keyClick(&t.frame.view(), Qt::Key_Escape);
    QVERIFY(t.exercise().finished());
    QVERIFY(!t.frame.view().timer().isActive());
    QCOMPARE(t.endSheets, 0);
    QApplication::processEvents();
    QCOMPARE(t.endSheets, 1);
    QVERIFY(t.finishedAtEndSheet);
    QApplication::processEvents();
    QCOMPARE(t.endSheets, 1);
  }

  void closingWhileRunningOpensTheEndSheetFirst() {
    for (const char* typed : {"", "a"}) {
      FrameUnderTest t;
      t.Start("Lesson 3.txt");
      t.Type(typed);
      QVERIFY(t.frame.close());
      QCOMPARE(t.endSheets, *typed != '\0' ? 1 : 0);
      QVERIFY(!t.frame.isVisible());
    }
  }

  // The window manager may make a floating bar the active window when it is clicked or
  // dragged; the exercise keeps the keyboard all the same.
  void floatingBarLeavesTheKeyboardToTheView() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    CGaugeBar& bar = t.frame.gaugeBar();
    ActivationWatch watch(bar);
    bar.setFloating(true);
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY(bar.isWindow());
    QCOMPARE(bar.windowTitle(), QStringLiteral("Gauges"));

    // As the window manager does when the bar is shown or clicked.
    QApplication::setActiveWindow(&bar);
    QVERIFY(watch.activated);
    QTRY_COMPARE(QApplication::activeWindow(), &t.frame);
    QCOMPARE(QApplication::focusWidget(), &t.frame.view());

    // Keys that reach the bar's window before the keyboard is back are typed all the same.
    QTest::keyClicks(&bar, QStringLiteral("xy"));
    QCOMPARE(t.exercise().typedLines().GetLine(0), std::string("xy"));
  }

  // Floated, a bar stands beside the window where the screen has the room, and otherwise
  // where it covers least of it.
  void floatingBarStandsBesideTheWindow() {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
      const char* name;
      QRect window;
      QPoint expected;
    };
    const QSize bar(300, 120);
    const Case cases[] = {
        {.name = "room on the right", .window = {100, 100, 750, 600}, .expected = {850, 100}},
        {.name = "room on the left", .window = {1000, 100, 900, 600}, .expected = {700, 100}},
        {.name = "room below", .window = {200, 50, 1600, 800}, .expected = {200, 850}},
    };
    for (const Case& c : cases) {
      QCOMPARE(PlaceBeside(c.window, bar, screen).topLeft(), c.expected);
    }
    // A maximised window: the bar keeps to the screen, over the window's corner.
    const QRect placed = PlaceBeside(screen, bar, screen);
    QVERIFY(screen.contains(placed));
  }

  // Docked at a side, the bar would narrow the view and hide the ends of the lines behind a
  // scroll bar: the window grows by its width where the screen has the room.
  void barAtASideLeavesTheViewItsWidth() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    const int before = t.frame.width();
    t.frame.addDockWidget(Qt::LeftDockWidgetArea, &t.frame.gaugeBar());
    QTRY_VERIFY(t.frame.width() > before);
    QVERIFY(t.frame.width() <= RoomOnScreen(t.frame).width());
    QVERIFY(t.frame.view().width() >= 750 || t.frame.width() == RoomOnScreen(t.frame).width());
  }

  void barAtASideIsAColumnAsWideAsItsContents() {
    for (const Qt::DockWidgetArea side : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
      FrameUnderTest t;
      t.Start("Lesson 3.txt");
      CGaugeBar& bar = t.frame.gaugeBar();
      // As a drag to the side does: the bar arrives with the width it had along the bottom.
      t.frame.addDockWidget(side, &bar);
      t.frame.resizeDocks({&bar}, {t.frame.width()}, Qt::Horizontal);
      QApplication::processEvents();
      QCOMPARE(t.frame.dockWidgetArea(&bar), side);
      QVERIFY2(bar.width() <= bar.widget()->sizeHint().width() + kTitleAndFrameAllowance,
               qPrintable(QString::number(bar.width())));
      QVERIFY(t.frame.view().width() > t.frame.width() / 2);
      // Laid out as a column: clock, gauges, Stop, error count, each below the one before.
      const QWidget* column[] = {bar.findChild<QWidget*>("clock"),
                                 bar.findChild<QWidget*>("progressGauge")->parentWidget(),
                                 bar.findChild<QWidget*>("stopButton"),
                                 bar.findChild<QWidget*>("errorCount")};
      for (std::size_t i = 1; i < std::size(column); ++i) {
        QVERIFY(column[i]->geometry().top() > column[i - 1]->geometry().bottom());
      }
    }
  }

  void barContentsStayTogetherInAWideWindow() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    t.frame.resize(1800, 600);
    QApplication::processEvents();
    CGaugeBar& bar = t.frame.gaugeBar();
    const QWidget* gauges = bar.findChild<QWidget*>("progressGauge")->parentWidget();
    const QWidget* stop = bar.findChild<QWidget*>("stopButton");
    const QWidget* errors = bar.findChild<QWidget*>("errorCount");
    QVERIFY(stop->x() - gauges->geometry().right() <= kLargestGap);
    QVERIFY(errors->x() - stop->geometry().right() <= kLargestGap);
    QVERIFY(errors->geometry().right() < t.frame.width() / 2);
  }

  // Ctrl+Q quits; a running exercise ends through the end sheet first.
  void controlQQuits() {
    for (const char* typed : {"", "a"}) {
      FrameUnderTest t;
      t.Start("Lesson 3.txt");
      t.Type(typed);
      t.frame.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&t.frame));
      QTest::keyClick(&t.frame.view(), Qt::Key_Q, Qt::ControlModifier);
      QCOMPARE(t.endSheets, *typed != '\0' ? 1 : 0);
      QVERIFY(!t.frame.isVisible());
      QCOMPARE(t.exercise().typedLines().GetLine(0), std::string(typed));
    }
  }

  // What a learner who cannot see the text is told: the line at the start, at once a wrong
  // key, the next character after Backspace; F7 the figures, F8 the sound of a wrong key.
  void speaksToALearnerWhoCannotSee() {
    FrameUnderTest t;
    t.Start("Lesson 3.txt");
    const CAnnouncer& said = t.frame.view().announcer();
    QCOMPARE(said.lastAnnouncement(), QStringLiteral("ab"));
    t.Type("x");
    QCOMPARE(said.lastAnnouncement(), QStringLiteral("wrong, expected a"));
    QCOMPARE(t.frame.view().errorSound().played(), 0);
    QTest::keyClick(&t.frame.view(), Qt::Key_Backspace);
    QCOMPARE(said.lastAnnouncement(), QStringLiteral("next a"));
    t.Type("ab");
    QCOMPARE(said.lastAnnouncement(), QStringLiteral("cd"));

    t.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.frame));
    QTest::keyClick(&t.frame.view(), Qt::Key_F7);
    QVERIFY2(said.lastAnnouncement().startsWith(QStringLiteral("Time 0:")),
             qPrintable(said.lastAnnouncement()));
    QVERIFY2(said.lastAnnouncement().endsWith(
                 QStringLiteral(" words per minute, 50 percent accurate")) &&
                 said.lastAnnouncement().contains(QStringLiteral(", 1 error, ")),
             qPrintable(said.lastAnnouncement()));
    QTest::keyClick(&t.frame.view(), Qt::Key_F8);
    QVERIFY(t.frame.view().errorSoundOn());
    QCOMPARE(said.lastAnnouncement(), QStringLiteral("Error sound on"));
    t.Type("x");
    QCOMPARE(t.frame.view().errorSound().played(), 1);
    t.Type("d");
    QCOMPARE(t.frame.view().errorSound().played(), 1);
    t.ClickStop();
  }

  // A practice round shows the practice bar; its end shows how it went in place of the end
  // sheet, and Enter on "Next round" starts the next at once.
  void practiceRoundEndsOnThePracticeBarAndEnterStartsTheNext() {
    FrameUnderTest t;
    pellimore::Session& session = t.app.m_session;
    session.practice().SetLanguages({pellimore::test_support::SmallEnglish()});
    session.SetHistoryPath(m_config.filePath(QStringLiteral("history.sqlite")).toStdString());
    QVERIFY(session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt"));
    QVERIFY(session.StartPracticeRound().ok());
    t.frame.ShowNewExercise();
    t.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.frame));
    auto* bar = t.frame.findChild<QDockWidget*>(QStringLiteral("practiceBar"));
    QVERIFY(bar != nullptr);
    QVERIFY(bar->isVisible());
    auto* next = bar->findChild<QPushButton*>(QStringLiteral("nextRound"));
    QVERIFY(!next->isVisible());
    while (session.nextCharacter() >= 0) {
      QTest::keyClick(&t.frame.view(), static_cast<char>(session.nextCharacter()));
    }
    QVERIFY(t.exercise().finished());
    QTRY_VERIFY(next->isVisible());
    QVERIFY(next->hasFocus());
    QCOMPARE(t.endSheets, 0);
    auto* info = bar->findChild<QLabel*>(QStringLiteral("practiceInfo"));
    QVERIFY2(info->text().contains(QStringLiteral("% right")), qPrintable(info->text()));
    // Tab runs through the settings as they stand, the first line and then the second.
    QWidget* const settings[] = {
        bar->findChild<QSpinBox*>(QStringLiteral("targetSpeed")),
        bar->findChild<QSpinBox*>(QStringLiteral("accuracyGate")),
        bar->findChild<QComboBox*>(QStringLiteral("pinnedLetter")),
        bar->findChildren<QCheckBox*>().value(0),
    };
    settings[0]->setFocus();
    for (QWidget* const expected : std::span(settings).subspan(1)) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), expected);
    }
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    QVERIFY(!t.exercise().finished());
    QVERIFY(!next->isVisible());
    QCOMPARE(session.exerciseKind(), pellimore::ExerciseKind::kPracticeRound);
    // An exercise of a file has no practice bar.
    t.answers.push_back(Fixture("Lesson 3.txt"));
    QVERIFY(t.frame.OnNewDocument());
    QVERIFY(!bar->isVisible());
  }

  // A timed test's clock counts down from the first key and the test ends at zero, on the
  // clock's tick or at the next key, which is not typed.
  void timedTestEndsAtZero() {
    pellimore::ManualClock clock(5000);
    FrameUnderTest t;
    pellimore::Session& session = t.app.m_session;
    session.practice().SetLanguages({pellimore::test_support::SmallEnglish()});
    session.SetHistoryPath(m_config.filePath(QStringLiteral("history.sqlite")).toStdString());
    QVERIFY(session.StartTimedTest({.seconds = 15, .text = pellimore::TestText::kCommon200}).ok());
    t.frame.ShowNewExercise();
    t.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.frame));
    QTest::keyClick(&t.frame.view(), static_cast<char>(session.nextCharacter()));
    const pellimore::Tick start = t.exercise().startTime();
    clock.Advance(14'000);
    t.frame.view().OnTimer();
    QVERIFY(!t.exercise().finished());
    clock.Advance(1'000);
    const std::string typed = t.exercise().typedLines().GetLine(0);
    QTest::keyClick(&t.frame.view(), static_cast<char>(session.nextCharacter()));
    QVERIFY(t.exercise().finished());
    QCOMPARE(t.exercise().endTime(), start + 15'000);
    QCOMPARE(t.exercise().typedLines().GetLine(0), typed);
    auto* next = t.frame.findChild<QPushButton*>(QStringLiteral("nextRound"));
    QTRY_VERIFY(next->isVisible());
    QCOMPARE(t.endSheets, 0);
    QCOMPARE(next->text(), QStringLiteral("&Next test"));
  }

  // theme: dark (or auto on a dark desktop): the typing view takes the dark set where
  // config.txt sets no colours, every window a dark palette, the guide its dark colours.
  // Colours of config.txt's own stay whatever the theme.
  void darkThemeDarkensEveryScreen() {
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    for (const bool ownColours : {false, true}) {
      CPellimoreApp app;
      pellimore::CSettings& settings = app.m_session.settings();
      settings.ApplyLine("theme:dark");
      if (ownColours) {
        settings.ApplyLine("col_bgnd:0x00FFFFFF");
      }
      CMainFrame frame(app.m_session);
      QCOMPARE(settings.col_bgnd,
               ownColours ? pellimore::Colour{0xFFFFFF} : pellimore::kDarkColours.background);
      QCOMPARE(settings.col_good, ownColours ? pellimore::Colour{0} : pellimore::kDarkColours.good);
      QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);
      QApplication::processEvents();
      CKeyboardGuide& guide = frame.keyboardGuide();
      guide.resize(guide.sizeHint());
      QImage image(guide.size(), QImage::Format_RGB32);
      guide.render(&image);
      QCOMPARE(image.pixelColor(1, 1), CQColor(pellimore::kDarkGuidePalette.background));
    }
    QApplication::setStyle(style);
    QApplication::setPalette(palette);
  }

  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"

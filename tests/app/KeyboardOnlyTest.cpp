#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <string>

#include "gui/app/PellimoreApp.h"
#include "gui/results/EndSheet.h"
#include "gui/typing/MainFrame.h"
#include "gui/typing/PellimoreView.h"
#include "gui/wizard/TypeSheet.h"
#include "platform/ManualClock.h"
#include "session/Session.h"
#include "tests/app/ModalAnswerer.h"
#include "tests/app/ViewerCatcher.h"

namespace {

// Counts every mouse event the program is given, wherever it goes.
class MouseWatch : public QObject {
 public:
  MouseWatch() { qApp->installEventFilter(this); }
  ~MouseWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        ++count;
        break;
      default:
        break;
    }
    return false;
  }
  int count = 0;
};

using pellimore::test_support::ViewerCatcher;

// A key struck where the keyboard is: on the focused control of the active window.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QVERIFY2(target != nullptr,
           qPrintable(QStringLiteral("no control has the keyboard for key %1; active %2")
                          .arg(key)
                          .arg(QApplication::activeWindow()
                                   ? QApplication::activeWindow()->metaObject()->className()
                                   : "none")));
  QTest::keyClick(target, key, modifiers);
}

// What a window manager does when a dialog closes and no other window takes its place: the
// window below becomes active again. The headless platform leaves no window active.
void GiveBackTheKeyboard(QWidget* window) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

}  // namespace

class KeyboardOnlyTest : public QObject {
  Q_OBJECT

  // A history of the test's own: the wizard marks the exercises done and selects the next
  // from it, which one left by another test would change.
  QTemporaryDir m_dataHome;

 private slots:
  void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit()); }

  // From the start wizard through the exercise to the report and the course, with the
  // keyboard alone: every step is reached by a key.
  void wholeRunWithoutTheMouse() {
    pellimore::ManualClock clock;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("exercises"));
    QFile exercise(folder.filePath(QStringLiteral("exercises/Short.txt")));
    QVERIFY(exercise.open(QIODevice::WriteOnly));
    exercise.write("A short one\n=\nab cd\n");
    exercise.close();

    CPellimoreApp app;
    pellimore::Session& session = app.m_session;
    session.SetExercisesFolder(folder.filePath(QStringLiteral("exercises")).toStdString());
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    session.settings().default_report = 3;
    session.settings().default_course = 3;
    session.settings().other_pathname = folder.path().toStdString();
    ModalAnswerer answerer;
    ViewerCatcher viewer;
    MouseWatch mouse;
    CMainFrame frame{session};

    // The wizard: Down selects the first exercise, Alt+S presses "Start".
    answerer.Expect<CTypeSheet>([](CTypeSheet* sheet) {
      QVERIFY(QTest::qWaitForWindowActive(sheet));
      Key(Qt::Key_Down);
      Key(Qt::Key_S, Qt::AltModifier);
    });
    QVERIFY(frame.OnNewDocument());
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QCOMPARE(QApplication::focusWidget(), &frame.view());

    // The end sheet: Enter makes the report, Alt+E builds the course, Alt+C closes. Each
    // file dialog takes the name it offers with Enter.
    answerer.Expect<CEndSheet>([&clock](CEndSheet* sheet) {
      QVERIFY(QTest::qWaitForWindowActive(sheet));
      clock.Advance(pellimore::kEndKeysDelayMs);
      Key(Qt::Key_Return);
      GiveBackTheKeyboard(sheet);
      Key(Qt::Key_E, Qt::AltModifier);
      GiveBackTheKeyboard(sheet);
      Key(Qt::Key_C, Qt::AltModifier);
    });
    for (int i = 0; i < 2; ++i) {
      answerer.Expect<QFileDialog>([](QFileDialog* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        Key(Qt::Key_Return);
      });
    }
    // Closing the end sheet leads to the wizard for the next exercise; Escape leaves it.
    answerer.Expect<CTypeSheet>([](CTypeSheet* sheet) {
      QVERIFY(QTest::qWaitForWindowActive(sheet));
      Key(Qt::Key_Escape);
    });
    for (const char ch : std::string("ab cd")) {
      clock.Advance(300);
      QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(ch)));
    }
    // The end sheet opens from the event loop once the last key has been handled.
    QApplication::processEvents();

    QTRY_VERIFY(answerer.allAnswered());
    QCOMPARE(answerer.unexpected(), QStringList());
    QVERIFY(frame.document().exercise().finished());
    const QString report = folder.filePath(QStringLiteral("Report.html"));
    QVERIFY(QFile::exists(report));
    QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(report)});
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("RorovExercise"))));

    // And Ctrl+Q, with the exercise over, closes the window.
    GiveBackTheKeyboard(&frame);
    Key(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!frame.isVisible());
    QCOMPARE(mouse.count, 0);
  }

  void cleanup() { VerifyNoWindowLeft(); }
};

QTEST_MAIN(KeyboardOnlyTest)
#include "KeyboardOnlyTest.moc"

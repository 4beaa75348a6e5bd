#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <string>

#include "gui/app/PellimoreApp.h"
#include "gui/progress/ProgressPage.h"
#include "gui/results/EndSheet.h"
#include "gui/results/StatisticsPage.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/MainFrame.h"
#include "gui/typing/PellimoreView.h"
#include "gui/wizard/SourceChoosePage.h"
#include "gui/wizard/TypeSheet.h"
#include "platform/ManualClock.h"
#include "tests/app/ModalAnswerer.h"

namespace {

// Picks the exercise of that name in the start wizard and presses "Start".
std::function<void(CTypeSheet*)> Choose(const QString& name) {
  return [name](CTypeSheet* sheet) {
    QListWidget* list = sheet->page()->exerciseList();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(found.front()).center());
    }
    sheet->button(QWizard::FinishButton)->click();
  };
}

// Closes the end sheet with "Close", keeping the summary it showed.
std::function<void(CEndSheet*)> CloseEndSheet(QString& summary) {
  return [&summary](CEndSheet* sheet) {
    summary = sheet->page()->summaryBox()->toPlainText();
    sheet->button(QWizard::FinishButton)->click();
  };
}

// The windowed program on a folder with one short exercise, driven by real key events
// through the real start wizard and end sheet.
struct ProgramUnderTest {
  ProgramUnderTest() {
    QDir(folder.path()).mkdir(QStringLiteral("exercises"));
    QFile exercise(folder.filePath(QStringLiteral("exercises/Short.txt")));
    if (exercise.open(QIODevice::WriteOnly)) {
      exercise.write("A short one\n=\nab cd\n");
    }
    QFile then(folder.filePath(QStringLiteral("exercises/Then.txt")));
    if (then.open(QIODevice::WriteOnly)) {
      then.write("The one after\n=\nef\n");
    }
    app.m_session.SetExercisesFolder(folder.filePath(QStringLiteral("exercises")).toStdString());
    // A history of its own: the wizard selects the next exercise from it.
    app.m_session.SetHistoryPath(folder.filePath(QStringLiteral("history.sqlite")).toStdString());
    app.m_session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
  }

  // Starts as the program does: the wizard first, then the window.
  void Start() {
    answerer.Expect<CTypeSheet>(Choose(QStringLiteral("Short")));
    QVERIFY(frame.OnNewDocument());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
  }

  // Starts, then types `typed`; with `endSheet` the end sheet must come up once on the way
  // and is closed, its summary kept in `summary`.
  void StartAndType(const QString& typed, bool endSheet) {
    Start();
    if (endSheet) {
      answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    }
    Type(typed.toLatin1().constData());
  }

  void Type(const char* text) {
    clock.Advance(300);
    QTest::keyClicks(&frame.view(), QString::fromLatin1(text));
    // The end sheet of a key that ended the exercise opens from the event loop.
    QApplication::processEvents();
  }
  void Press(Qt::Key key) {
    QTest::keyClick(&frame.view(), key);
    QApplication::processEvents();
  }
  void ClickStop() {
    QTest::mouseClick(frame.gaugeBar().findChild<QPushButton*>(QStringLiteral("stopButton")),
                      Qt::LeftButton);
  }
  const pellimore::CTypingExercise& exercise() { return frame.document().exercise(); }
  void VerifyAnswered() {
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.unexpected(), QStringList());
  }

  pellimore::ManualClock clock;
  QTemporaryDir folder;
  CPellimoreApp app;
  ModalAnswerer answerer;
  CMainFrame frame{app.m_session};
  QString summary;
};

}  // namespace

class FlowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { VerifyNoWindowLeft(); }

  void typingToTheEndOpensTheEndSheetOnce() {
    ProgramUnderTest t;
    t.Start();
    QCOMPARE(t.frame.windowTitle(), QStringLiteral("Short - Pellimore"));
    QString summary;
    t.answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    // Closing the end sheet leads on: to the wizard, at the exercise after the one typed.
    QString offered;
    t.answerer.Expect<CTypeSheet>([&offered](CTypeSheet* sheet) {
      const QList<QListWidgetItem*> selected = sheet->page()->exerciseList()->selectedItems();
      offered = selected.isEmpty() ? QString() : selected.front()->text();
      sheet->reject();
    });
    t.Type("ab cd");
    QTRY_VERIFY(t.answerer.allAnswered());
    t.VerifyAnswered();
    QCOMPARE(offered, QStringLiteral("Then"));
    QVERIFY(t.exercise().finished());
    QVERIFY2(summary.startsWith(QStringLiteral("Total characters typed:\t5\n")),
             qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("Total errors made:\t0\n")));
    // The wizard cancelled, the window says how to go on and offers no Stop.
    QVERIFY(t.frame.endNote().isVisible());
    QVERIFY(t.frame.endNote().text().contains(QStringLiteral("Ctrl+N")));
    QVERIFY(!t.frame.gaugeBar().findChild<QPushButton*>(QStringLiteral("stopButton"))->isEnabled());
    // The finished text stays; further keys change nothing and open no second sheet.
    t.Type("zz");
    t.VerifyAnswered();
    QCOMPARE(t.exercise().keyStats().m_errorCount, 0);
  }

  // Closing the end sheet leads on to the wizard, at the exercise after the one typed when it
  // was typed to its end, at the same one when it was ended early.
  void theWizardAfterTheEndSheetFollowsHowTheExerciseEnded_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ending");  // 0: the last key, 1: Stop, 2: Escape
    QTest::addColumn<QString>("offered");
    QTest::newRow("typed to its end") << QStringLiteral("ab cd") << 0 << QStringLiteral("Then");
    QTest::newRow("stopped part way") << QStringLiteral("ab") << 1 << QStringLiteral("Short");
    QTest::newRow("Escape part way") << QStringLiteral("ab c") << 2 << QStringLiteral("Short");
  }

  void theWizardAfterTheEndSheetFollowsHowTheExerciseEnded() {
    QFETCH(QString, typed);
    QFETCH(int, ending);
    QFETCH(QString, offered);
    ProgramUnderTest t;
    t.Start();
    QString summary;
    t.answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    QString selected;
    t.answerer.Expect<CTypeSheet>([&selected](CTypeSheet* sheet) {
      const QList<QListWidgetItem*> items = sheet->page()->exerciseList()->selectedItems();
      selected = items.isEmpty() ? QString() : items.front()->text();
      sheet->reject();
    });
    t.Type(typed.toLatin1().constData());
    if (ending == 1) {
      t.ClickStop();
    } else if (ending == 2) {
      t.Press(Qt::Key_Escape);
    }
    QTRY_VERIFY(t.answerer.allAnswered());
    t.VerifyAnswered();
    // An exercise ended early is not done: no tick and no best speed beside its name.
    QCOMPARE(selected, offered);
  }

  void theEndSheetsProgressPageShowsTheExerciseAndStartsAPractice() {
    ProgramUnderTest t;
    t.app.m_session.SetHistoryPath(
        t.folder.filePath(QStringLiteral("history.sqlite")).toStdString());
    t.Start();
    QList<QPointF> speed;
    int weakKeys = -1;
    t.answerer.Expect<CEndSheet>([](CEndSheet* sheet) {
      QCOMPARE(sheet->page()->progressButton()->text(), QStringLiteral("&Progress..."));
      sheet->page()->progressButton()->click();
    });
    t.answerer.Expect<ProgressPage>([&](ProgressPage* page) {
      speed = page->speedSeries()->points();
      weakKeys = page->weakKeysTable()->rowCount();
      page->practiseButton()->click();
    });
    t.Type("ax");
    t.Press(Qt::Key_Escape);
    QTRY_COMPARE(t.frame.windowTitle(), QStringLiteral("Practise weak keys - Pellimore"));
    t.VerifyAnswered();
    QCOMPARE(speed.size(), 1);
    QVERIFY(weakKeys >= 1);
    // The practice is a fresh exercise on screen, typed like any other.
    QVERIFY(!t.exercise().finished());
    QCOMPARE(t.exercise().startTime(), pellimore::Tick{0});
    QVERIFY(t.exercise().sourceLines().GetLine(0).starts_with("b b b"));
  }

  // "Build course from history" asks for the file, then leaves the user on the Progress
  // page, which says where the course went.
  void theProgressPageBuildsACourseAndStaysOpenSayingSo() {
    ProgramUnderTest t;
    t.app.m_session.SetHistoryPath(
        t.folder.filePath(QStringLiteral("history.sqlite")).toStdString());
    t.app.m_session.settings().default_course = 3;
    t.app.m_session.settings().other_pathname = t.folder.path().toStdString();
    t.Start();
    const QString course = t.folder.filePath(QStringLiteral("From history.txt"));
    bool stayedOpen = false;
    QString note;
    t.answerer.Expect<CEndSheet>([](CEndSheet* sheet) {
      sheet->page()->progressButton()->click();
      sheet->button(QWizard::FinishButton)->click();
    });
    t.answerer.Expect<ProgressPage>([&](ProgressPage* page) {
      QVERIFY(page->noteLabel()->isHidden());
      page->courseButton()->click();
      stayedOpen = page->isVisible();
      note = page->noteLabel()->isVisible() ? page->noteLabel()->text() : QString();
      page->reject();
    });
    t.answerer.Expect<QFileDialog>([&course](QFileDialog* dialog) {
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(course);
      static_cast<QDialog*>(dialog)->accept();
    });
    t.Type("ax");
    t.Press(Qt::Key_Escape);
    QTRY_VERIFY(t.answerer.allAnswered());
    t.VerifyAnswered();
    QVERIFY(stayedOpen);
    QCOMPARE(note, QStringLiteral("Course saved as %1.").arg(course));
    QVERIFY(QFile::exists(course));
  }

  void backspaceTakesBackAWrongCharacter() {
    ProgramUnderTest t;
    t.Start();
    QString summary;
    t.answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    t.Type("x");
    t.Press(Qt::Key_Backspace);
    t.Type("ab cd");
    t.VerifyAnswered();
    QVERIFY(summary.contains(QStringLiteral("Total errors made:\t1\n")));
    QVERIFY(summary.contains(QStringLiteral("Errors uncorrected:\t0\n")));
  }

  void escapeEndsTheExercise_data() {
    QTest::addColumn<QString>("typedFirst");
    QTest::newRow("before the first character") << QString();
    QTest::newRow("while running") << QStringLiteral("ab");
  }

  void escapeEndsTheExercise() {
    QFETCH(QString, typedFirst);
    ProgramUnderTest t;
    t.Start();
    t.Type(typedFirst.toLatin1().constData());
    QString summary;
    t.answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    t.Press(Qt::Key_Escape);
    t.VerifyAnswered();
    QVERIFY(t.exercise().finished());
    QVERIFY(
        summary.startsWith(QStringLiteral("Total characters typed:\t%1\n").arg(typedFirst.size())));
  }

  void stopOpensTheEndSheetOnlyWhileRunning_data() {
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<bool>("endSheet");
    QTest::newRow("before the first character") << QString() << false;
    QTest::newRow("while running") << QStringLiteral("ab") << true;
    // The end sheet comes up once, for the last character; Stop then does nothing.
    QTest::newRow("after the end") << QStringLiteral("ab cd") << true;
  }

  void stopOpensTheEndSheetOnlyWhileRunning() {
    QFETCH(QString, typedFirst);
    QFETCH(bool, endSheet);
    ProgramUnderTest t;
    t.StartAndType(typedFirst, endSheet);
    t.ClickStop();
    t.VerifyAnswered();
    QCOMPARE(t.exercise().finished(), endSheet);
    // A second Stop, and one after the end, does nothing.
    t.ClickStop();
    t.VerifyAnswered();
  }

  void closingTheWindow_data() {
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<bool>("endSheet");
    QTest::newRow("before the first character") << QString() << false;
    QTest::newRow("while running: end sheet first") << QStringLiteral("a") << true;
    QTest::newRow("after the end") << QStringLiteral("ab cd") << true;
  }

  void closingTheWindow() {
    QFETCH(QString, typedFirst);
    QFETCH(bool, endSheet);
    ProgramUnderTest t;
    t.StartAndType(typedFirst, endSheet);
    QVERIFY(t.frame.close());
    t.VerifyAnswered();
    QVERIFY(!t.frame.isVisible());
  }

  // The time the wizard of a Ctrl+N stands open is not the typist's: after Cancel the
  // exercise goes on from where it was.
  void timeInACancelledWizardDoesNotCount() {
    ProgramUnderTest t;
    t.Start();
    t.Type("ab");
    int secondsShownInTheWizard = -1;
    t.answerer.Expect<CTypeSheet>([&](CTypeSheet* sheet) {
      t.clock.Advance(65000);
      // The clock behind the wizard stands still.
      t.frame.view().OnTimer();
      secondsShownInTheWizard = t.frame.gaugeBar().shownClock().seconds;
      sheet->reject();
    });
    QVERIFY(!t.frame.OnNewDocument());
    QString summary;
    t.answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    t.Type(" cd");
    t.VerifyAnswered();
    QCOMPARE(t.app.m_session.figures().elapsedMilliseconds, std::uint32_t{300});
    QCOMPARE(secondsShownInTheWizard, 0);
  }

  // A space struck just after the last character reaches the end sheet as it opens; it
  // must not press "Make Report...".
  void aKeyStruckAfterTheLastCharacterPressesNothing() {
    ProgramUnderTest t;
    t.Start();
    QString summary;
    t.answerer.Expect<CEndSheet>([&summary](CEndSheet* sheet) {
      QTest::keyClick(sheet->page()->reportButton(), Qt::Key_Space);
      CloseEndSheet(summary)(sheet);
    });
    t.Type("ab cd");
    t.VerifyAnswered();
  }

  void startThroughTheApplicationAndCloseTheWindow() {
    ProgramUnderTest t;
    t.frame.hide();
    t.answerer.Expect<CTypeSheet>(Choose(QStringLiteral("Short")));
    QString summary;
    t.answerer.Expect<CEndSheet>(CloseEndSheet(summary));
    // Once the main window is up: type a little, then close it while the exercise runs.
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<CMainFrame*>(widget);
        if (frame != nullptr && frame->isVisible() &&
            QApplication::activeModalWidget() == nullptr) {
          driver.stop();
          QTest::keyClicks(&frame->view(), QStringLiteral("ab"));
          frame->close();
        }
      }
    });
    driver.start(5);
    QCOMPARE(t.app.InitInstance(), 0);
    t.VerifyAnswered();
    QVERIFY(summary.startsWith(QStringLiteral("Total characters typed:\t2\n")));
  }
};

QTEST_MAIN(FlowTest)
#include "FlowTest.moc"

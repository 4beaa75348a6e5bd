// Every window of the program in a language whose words run longer than English (German,
// French, Spanish, and the test language that brackets and pads every text), at the scale
// the test runs at (QT_SCALE_FACTOR) on a 1920 x 1080 screen: at its default size each shows
// every label, button, field, box, title and header whole. The language comes from
// PELLIMORE_FIT_LANGUAGE ("de", "fr", "es" or "en@pseudo"); the test runs once for each
// language and scale. In German, Qt's own standard buttons are German too.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "choice/ChoiceTexts.h"
#include "gui/app/PellimoreApp.h"
#include "gui/app/QtMessageBox.h"
#include "gui/progress/ProgressPage.h"
#include "gui/results/EndSheet.h"
#include "gui/results/ErrorKeyboardView.h"
#include "gui/results/LoadCourseDialog.h"
#include "gui/results/StatisticsPage.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/MainFrame.h"
#include "gui/typing/PellimoreView.h"
#include "gui/widgets/AboutBox.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/Translation.h"
#include "gui/wizard/TypeSheet.h"
#include "history/SqliteHistory.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Translate.h"
#include "practice/TimedTest.h"
#include "results/EndSheetTexts.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "tests/app/ModalAnswerer.h"
#include "tests/app/ViewerCatcher.h"
#include "tests/support/TextFit.h"
#include "tests/support/Translation.h"

namespace {

using pellimore::test_support::DescribeClippedTexts;
using pellimore::test_support::FindClippedTexts;
using pellimore::test_support::Translated;
using pellimore::test_support::WithoutMnemonic;

// Qt's standard buttons as Qt names them untranslated.
const QStringList kEnglishStandardButtons = {QStringLiteral("Yes"),
                                             QStringLiteral("No"),
                                             QStringLiteral("Cancel"),
                                             QStringLiteral("Close"),
                                             QStringLiteral("Save"),
                                             QStringLiteral("Open"),
                                             QStringLiteral("Apply"),
                                             QStringLiteral("Discard"),
                                             QStringLiteral("Help"),
                                             QStringLiteral("Reset"),
                                             QStringLiteral("Abort"),
                                             QStringLiteral("Retry"),
                                             QStringLiteral("Ignore"),
                                             QStringLiteral("Yes to All"),
                                             QStringLiteral("No to All"),
                                             QStringLiteral("Save All"),
                                             QStringLiteral("Restore Defaults")};

QString Language() {
  return qEnvironmentVariable("PELLIMORE_FIT_LANGUAGE", QStringLiteral("de"));
}

// A session on the program's own files, as it starts from the folder of the executable.
std::unique_ptr<CPellimoreApp> StartedApp() {
  auto app = std::make_unique<CPellimoreApp>();
  const pellimore::Status read = app->ReadStartupFiles(pellimore::ExecutableFolder());
  if (!read) {
    qFatal("%s", read.reason().c_str());
  }
  return app;
}

// The first exercise of the program's own exercises folder.
std::string FirstExercise() {
  const QDir folder(
      QString::fromStdString(pellimore::PathAppend(pellimore::ExecutableFolder(), "exercises")));
  const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  return files.isEmpty() ? std::string() : folder.filePath(files.front()).toStdString();
}

// A history of a few exercises, so that the Progress page shows its chart and tables.
void FillHistory(pellimore::HistoryStore& store) {
  constexpr std::time_t kFirstDay = 1'800'000'000;
  constexpr std::time_t kDay = 24 * 3600;
  const double speeds[] = {28.5, 34.0, 41.2};
  for (int day = 0; day < 3; ++day) {
    pellimore::HistoryEntry entry;
    entry.endedAt = kFirstDay + day * kDay;
    entry.exerciseName = "01 Home row";
    entry.textHash = "hash";
    entry.layoutName = "English (US)";
    entry.figures.wordsPerMinute = speeds[day];
    entry.figures.accuracy = 93.5 + day;
    entry.figures.charactersTyped = 240;
    pellimore::CKeyStatistics keys;
    for (const char key : std::string("asdfjkl; ")) {
      keys.m_records[static_cast<unsigned char>(key)].m_correct = 20;
      keys.m_records[static_cast<unsigned char>(key)].m_totalTime = 20 * 240;
    }
    keys.m_records['k'].m_correct = 0;
    keys.m_records['d'].m_errors = 4;
    keys.m_records['d'].m_typedInstead.m_counts['s'] = 4;
    keys.m_records['d'].m_wordList = ",dad,sad,";
    const pellimore::Status added = store.Add(entry, keys);
    if (!added) {
      qFatal("%s", added.reason().c_str());
    }
  }
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;
  std::unique_ptr<Translated> m_translated;
  // What the windows of one case left out, and the windows checked.
  QStringList m_clipped;
  QStringList m_checked;

  // Shows the window (a modal one is shown already), lets its layouts settle and notes every
  // text it does not show whole, and in German every standard button Qt left in English.
  void Check(QWidget& window) {
    if (!window.isVisible()) {
      window.show();
    }
    if (!QTest::qWaitForWindowExposed(&window)) {
      m_clipped << QStringLiteral("%1 never showed").arg(window.metaObject()->className());
      return;
    }
    // Twice: what the first round lays out (a chart's plot) may ask for more room.
    QApplication::processEvents();
    QApplication::processEvents();
    const QString name = QString::fromLatin1(window.metaObject()->className());
    m_checked << name;
    // What gives way to the screen's room is short only where the window could have been
    // larger.
    const QSize room = RoomOnScreen(window);
    auto clipped = FindClippedTexts(window);
    clipped.removeIf([&](const pellimore::test_support::ClippedText& one) {
      return one.givesWay == Qt::Horizontal ? window.width() >= room.width()
             : one.givesWay == Qt::Vertical ? window.height() >= room.height()
                                            : false;
    });
    if (!clipped.isEmpty()) {
      m_clipped << QStringLiteral("%1 (%2 x %3):\n%4")
                       .arg(name)
                       .arg(window.width())
                       .arg(window.height())
                       .arg(DescribeClippedTexts(clipped));
    }
    if (Language() != QLatin1String("de")) {
      return;
    }
    for (const QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>()) {
      for (QAbstractButton* button : box->buttons()) {
        const QString text = WithoutMnemonic(button->text());
        if (box->standardButton(button) != QDialogButtonBox::NoButton &&
            kEnglishStandardButtons.contains(text, Qt::CaseInsensitive)) {
          m_clipped
              << QStringLiteral("%1: the standard button \"%2\" is in English").arg(name, text);
        }
      }
    }
  }

  using Case = std::function<void(TextFitTest&)>;
  struct Row {
    const char* name;
    int windows;  // how many windows the case shows
    Case open;
  };

  static const std::vector<Row>& Rows();

  // The main window on the first exercise of the exercises folder.
  static void StartFirstExercise(CMainFrame& frame, pellimore::Session& session) {
    const pellimore::Status loaded = session.LoadExercise(FirstExercise());
    QVERIFY2(loaded.ok(), loaded.reason().c_str());
    frame.SetEndSheetRunner([](const pellimore::CTypingExercise&) {});
    frame.ShowNewExercise();
  }

  // The widest figures the gauge bar shows.
  static void ShowWidestFigures(CMainFrame& frame) {
    frame.gaugeBar().ShowFigures(100, 100.0);
    frame.gaugeBar().ShowSpeedFigure(888.0);
  }

  void Wizard() {
    auto app = StartedApp();
    CTypeSheet sheet(app->m_session);
    Check(sheet);
    sheet.reject();
  }

  void TypingWindow() {
    auto app = StartedApp();
    app->m_session.settings().keyboard = true;
    CMainFrame frame(app->m_session);
    StartFirstExercise(frame, app->m_session);
    ShowWidestFigures(frame);
    Check(frame);
    // Once the exercise has ended and the wizard was cancelled: the note on how to go on.
    frame.endNote().show();
    Check(frame);
    frame.SetEndSheetRunner([](const pellimore::CTypingExercise&) {});
    frame.close();
  }

  void EndSheetAndItsQuestions() {
    auto app = StartedApp();
    pellimore::Session& session = app->m_session;
    pellimore::ManualClock clock(1000, 1797500000);
    const pellimore::Status loaded = session.LoadExercise(FirstExercise());
    QVERIFY2(loaded.ok(), loaded.reason().c_str());
    for (const char typed : std::string("asdf jkl; asdx")) {
      clock.Advance(250);
      session.exercise().ProcessChar(typed);
    }
    session.exercise().Finish();
    QTemporaryDir folder;
    session.settings().default_report = 3;
    session.settings().other_pathname = folder.path().toStdString();
    const QString existing = folder.filePath(QStringLiteral("report.html"));
    std::ofstream(existing.toStdString()) << "<html></html>\n";

    CEndSheet sheet(session);
    sheet.SetErrorKeyboard(
        new CErrorKeyboardView(session.guideKeyboard(), session.exercise().keyStats()));
    Check(sheet);

    // "Make Report...": the save dialog, then the question before a file is replaced.
    ModalAnswerer answerer;
    pellimore::test_support::ViewerCatcher viewer;
    answerer.Expect<QFileDialog>([this, existing](QFileDialog* dialog) {
      Check(*dialog);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing);
      static_cast<QDialog*>(dialog)->accept();
    });
    answerer.Expect<QMessageBox>([this](QMessageBox* box) {
      Check(*box);
      box->button(QMessageBox::No)->click();
    });
    answerer.Expect<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    sheet.page()->OnMakeReport();
    QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().join(", ")));
    QVERIFY(answerer.allAnswered());
    sheet.reject();
  }

  void ProgressPages() {
    QTemporaryDir folder;
    pellimore::SqliteHistory store;
    const pellimore::Status opened =
        store.Open(folder.filePath(QStringLiteral("history.sqlite")).toStdString());
    QVERIFY2(opened.ok(), opened.reason().c_str());
    {
      // No exercise yet: the page says what it will show.
      ProgressPage page(&store, pellimore::Status::Ok(), {}, QStringLiteral("01 Home row"));
      Check(page);
      page.reject();
    }
    FillHistory(store);
    ProgressPage page(&store, pellimore::Status::Ok(),
                      {.exerciseName = "01 Home row", .textHash = "hash"},
                      QStringLiteral("01 Home row"));
    page.ShowNote(page.tr("History exported to %1.").arg(folder.filePath("history.csv")));
    Check(page);
    page.reject();
  }

  void Practice() {
    auto app = StartedApp();
    pellimore::Session& session = app->m_session;
    session.SetHistoryPath(m_home.filePath(QStringLiteral("practice.sqlite")).toStdString());
    CMainFrame frame(session);
    frame.SetEndSheetRunner([](const pellimore::CTypingExercise&) {});
    const pellimore::Status started = session.StartPracticeRound();
    QVERIFY2(started.ok(), started.reason().c_str());
    frame.ShowNewExercise();
    Check(frame);
    // Typed to its end: how the round went, the next round's settings and its buttons.
    while (session.nextCharacter() >= 0) {
      QTest::keyClick(&frame.view(), static_cast<char>(session.nextCharacter()));
    }
    auto* next = frame.findChild<QPushButton*>(QStringLiteral("nextRound"));
    QTRY_VERIFY(next->isVisible());
    Check(frame);
    frame.close();
  }

  void TimedTest() {
    pellimore::ManualClock clock(5000);
    auto app = StartedApp();
    pellimore::Session& session = app->m_session;
    session.SetHistoryPath(m_home.filePath(QStringLiteral("test.sqlite")).toStdString());
    CMainFrame frame(session);
    frame.SetEndSheetRunner([](const pellimore::CTypingExercise&) {});
    const pellimore::Status started =
        session.StartTimedTest({.seconds = 15, .text = pellimore::TestText::kCommon200});
    QVERIFY2(started.ok(), started.reason().c_str());
    frame.ShowNewExercise();
    Check(frame);
    QTest::keyClick(&frame.view(), static_cast<char>(session.nextCharacter()));
    clock.Advance(15'000);
    frame.view().OnTimer();
    auto* next = frame.findChild<QPushButton*>(QStringLiteral("nextRound"));
    QTRY_VERIFY(next->isVisible());
    Check(frame);
    frame.close();
  }

  void Dialogs() {
    {
      CLoadCourseDialog dialog;
      Check(dialog);
      dialog.reject();
    }
    {
      CAboutBox about;
      Check(about);
      about.reject();
    }
  }

  // The program's messages come up in its message box, over the window that is active.
  void MessageBoxes() {
    InstallQtMessageBoxHandler();
    ModalAnswerer answerer;
    const auto checkAndClose = [this](QMessageBox* box) {
      Check(*box);
      box->accept();
    };
    const std::string messages[] = {
        pellimore::Translate(pellimore::kImportantFileMissing),
        pellimore::Translate(pellimore::kExerciseNotRead) + std::string("/home/learner/exercises/"
                                                                        "01 Home row.txt"),
        pellimore::Translate(pellimore::kReportNotWritten) + std::string("Permission denied"),
    };
    for (const std::string& message : messages) {
      answerer.Expect<QMessageBox>(checkAndClose);
      pellimore::ShowMessageBox(pellimore::kAppTitle, message);
    }
    QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().join(", ")));
    QVERIFY(answerer.allAnswered());
    pellimore::SetMessageBoxHandler({});
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
    const QString language = Language();
    m_translated = std::make_unique<Translated>(
        language == QLatin1String("de") ? pellimore::test_support::kGermanLocale : "C.UTF-8",
        language.toStdString());
    // As the program starts: Qt's application has set the locale from the environment.
    std::setlocale(LC_ALL, "");
    InstallTranslators();
    qInfo() << "language" << language << "screen" << QApplication::primaryScreen()->size()
            << "scale" << qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    // The language is in use: a text of each catalogue reads as it does there.
    QVERIFY(QCoreApplication::translate("CMainFrame", "Quit") != QLatin1String("Quit"));
  }

  // The check itself, on a window of widgets made too small for their texts, each beside
  // one of the same text at the size it asks for: only the small ones are named.
  void theCheckNamesEachWidgetTooSmallAndNoOther() {
    QDialog window;
    auto* grid = new QGridLayout(&window);
    const QString longText = QStringLiteral("A text far too long for a small widget");
    int row = 0;
    const auto pair = [&](QWidget* small, QWidget* whole, int width) {
      small->setObjectName(QStringLiteral("small%1").arg(row));
      small->setFixedWidth(width);
      grid->addWidget(small, row, 0);
      grid->addWidget(whole, row, 1);
      ++row;
    };
    pair(new QPushButton(longText), new QPushButton(longText), 60);
    pair(new QLabel(longText), new QLabel(longText), 60);
    pair(new QCheckBox(longText), new QCheckBox(longText), 60);
    pair(new QGroupBox(longText), new QGroupBox(longText), 60);
    auto* edit = new QLineEdit(longText);
    pair(edit, new QLineEdit(QStringLiteral("Short")), 60);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("Short"), longText});
    auto* wholeBox = new QComboBox;
    wholeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    wholeBox->addItems({QStringLiteral("Short"), longText});
    pair(box, wholeBox, 90);
    // A sentence that wraps onto more lines than its label is high.
    auto* wrapped = new QLabel(longText + QLatin1Char(' ') + longText);
    wrapped->setWordWrap(true);
    wrapped->setFixedHeight(wrapped->fontMetrics().height());
    auto* wholeWrapped = new QLabel(longText);
    wholeWrapped->setWordWrap(true);
    pair(wrapped, wholeWrapped, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    QStringList named;
    for (const pellimore::test_support::ClippedText& clipped : FindClippedTexts(window)) {
      QVERIFY2(clipped.widget.contains(QLatin1String("'small")), qPrintable(clipped.widget));
      QVERIFY(clipped.shortfall > 0);
      named << clipped.widget.section(QLatin1Char(' '), 0, 1);
    }
    for (int small = 0; small < row; ++small) {
      const QString name = QStringLiteral("'small%1'").arg(small);
      QVERIFY2(std::any_of(named.begin(), named.end(),
                           [&](const QString& one) { return one.endsWith(name); }),
               qPrintable(name + QStringLiteral(" not named, only: ") + named.join(", ")));
    }
  }

  void everyTextShowsWhole_data() {
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < Rows().size(); ++row) {
      QTest::newRow(Rows()[row].name) << static_cast<int>(row);
    }
  }

  void everyTextShowsWhole() {
    QFETCH(int, row);
    m_clipped.clear();
    m_checked.clear();
    const Row& shown = Rows()[static_cast<std::size_t>(row)];
    shown.open(*this);
    QVERIFY2(m_checked.size() == shown.windows,
             qPrintable(QStringLiteral("checked %1").arg(m_checked.join(", "))));
    QVERIFY2(m_clipped.isEmpty(),
             qPrintable(QLatin1Char('\n') + m_clipped.join(QLatin1Char('\n'))));
  }

  void cleanupTestCase() { m_translated.reset(); }
};

const std::vector<TextFitTest::Row>& TextFitTest::Rows() {
  static const std::vector<Row> rows = {
      {"start wizard", 1, &TextFitTest::Wizard},
      {"typing window with guide and gauges, running and ended", 2, &TextFitTest::TypingWindow},
      {"end sheet, save dialog and replace question", 3, &TextFitTest::EndSheetAndItsQuestions},
      {"Progress page, empty and with a history", 2, &TextFitTest::ProgressPages},
      {"practice round, running and ended", 2, &TextFitTest::Practice},
      {"timed test, running and ended", 2, &TextFitTest::TimedTest},
      {"load-course question and About box", 2, &TextFitTest::Dialogs},
      {"message boxes", 3, &TextFitTest::MessageBoxes},
  };
  return rows;
}

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "gui/results/EndSheet.h"
#include "gui/results/ErrorKeyboardView.h"
#include "gui/results/LoadCourseDialog.h"
#include "gui/results/StatisticsPage.h"
#include "gui/results/ViewerLauncher.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "results/Summary.h"
#include "session/Session.h"
#include "tests/app/ModalAnswerer.h"
#include "tests/app/TypedDrill.h"
#include "tests/app/ViewerCatcher.h"
#include "tests/support/CompanionPeer.h"
#include "tests/support/RuntimeFolder.h"

namespace {

using pellimore::test_support::ViewerCatcher;

// What a save dialog offered when it came up.
struct Offered {
  QString directory;
  QStringList files;
  QString suffix;
  QStringList filters;
};

// Answers a save dialog with `path`, or cancels it when `path` is empty.
std::function<void(QFileDialog*)> SaveAs(const QString& path, Offered& offered) {
  // The path is copied into the answer but `offered` is held by reference, so the caller's Offered
  // must live until the dialog has been answered.
  return [path, &offered](QFileDialog* dialog) {
    // Recorded before the dialog is answered, so a cancelled dialog leaves its offer to check as
    // well.
    offered = {dialog->directory().absolutePath(), dialog->selectedFiles(), dialog->defaultSuffix(),
               dialog->nameFilters()};
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    // Typed into the name field, as a user does; a full path there is taken as it stands.
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    // QFileDialog's accept, which asks before overwriting, is reached through QDialog's.
    static_cast<QDialog*>(dialog)->accept();
  };
}

// A file that cannot be opened reads as empty, so a missing report shows up as a failed content
// check in the caller.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A typed and finished exercise, and an application that offers reports and courses in a
// scratch folder.
struct SheetUnderTest {
  SheetUnderTest() {
    TypeFinishedDrill(session, clock, folder);

    session.settings().default_report = 3;
    session.settings().default_course = 3;
    session.settings().other_pathname = folder.path().toStdString();
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    pellimore::SetMessageBoxHandler(
        [this](const std::string&, const std::string& text) { messages.push_back(text); });
    sheet.show();
  }
  ~SheetUnderTest() { pellimore::SetMessageBoxHandler({}); }

  CStatisticsPage& page() { return *sheet.page(); }

  // Members are built in this order and destroyed in reverse: the clock is there before the
  // session, and the sheet, which is given the session, goes before it does.
  QTemporaryDir folder;
  pellimore::ManualClock clock{1000, 1797500000};
  pellimore::Session session;
  CEndSheet sheet{session};
  ModalAnswerer answerer;
  ViewerCatcher viewer;
  std::vector<std::string> messages;
};

}  // namespace

class EndSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and each data row, when the windows held in the
  // test's local variables are already destroyed.
  void cleanup() { VerifyNoWindowLeft(); }

  // The sheet stands centred on the window it belongs to, whatever size it takes as it shows.
  void sheetOpensCentredOnTheMainWindow() {
    SheetUnderTest t;
    // The fixture's own sheet has no parent window, so it is put away and a second one is made on
    // the same session with the window as its parent.
    t.sheet.hide();
    QWidget window;
    window.setGeometry(20, 10, 760, 580);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CEndSheet sheet(t.session, &window);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // Measured only after both windows are exposed, because the sheet's size may still change as
    // it is shown. Frames are compared, so title bars and borders count on both sides.
    const QPoint offset = sheet.frameGeometry().center() - window.frameGeometry().center();
    // The horizontal and vertical offsets are added together, which leaves room for rounding when
    // a size is halved: 1 and 1 pass, 2 and 1 do not.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
  }

  // With where the errors were, the sheet fits a 1024 x 768 screen: the error keyboard takes
  // the place of the keyboard picture beside the summary, and every control stays on it.
  void withTheErrorKeyboardItFitsA1024PixelScreen() {
    SheetUnderTest t;
    t.sheet.hide();
    QVERIFY(t.session.keyboards().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/keyboards.txt"));
    CEndSheet sheet(t.session);
    auto* errors =
        new CErrorKeyboardView(t.session.guideKeyboard(), t.session.exercise().keyStats());
    sheet.SetErrorKeyboard(errors);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QVERIFY2(sheet.frameGeometry().width() <= 1024 && sheet.frameGeometry().height() <= 768,
             qPrintable(QStringLiteral("%1 x %2")
                            .arg(sheet.frameGeometry().width())
                            .arg(sheet.frameGeometry().height())));
    QVERIFY(sheet.page()->isAncestorOf(errors));
    QVERIFY(errors->picture()->isVisible());
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
      QVERIFY2(label->accessibleName() != QStringLiteral("Keyboard"), "the picture is gone");
    }
    // The keyboard is as tall as it is drawn at the width it has.
    QCOMPARE(errors->picture()->height(),
             errors->picture()->heightForWidth(errors->picture()->width()));
    const QList<QWidget*> controls = {
        errors->measureBox(),           sheet.page()->summaryBox(),
        sheet.page()->reportButton(),   sheet.page()->courseButton(),
        sheet.page()->progressButton(), sheet.button(QWizard::FinishButton)};
    for (QWidget* control : controls) {
      const QRect place(control->mapTo(&sheet, QPoint(0, 0)), control->size());
      QVERIFY2(sheet.rect().contains(place) && control->isVisible(),
               qPrintable(control->accessibleName() + control->objectName()));
    }
  }

  // The question's size is fixed, so no maximise button, and its title has the room.
  void loadQuestionIsFixedInSizeWithItsWholeTitle() {
    CLoadCourseDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The title's width is estimated with the dialog's own font, as the title bar's font belongs
    // to the window system.
    QVERIFY(dialog.width() > dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
      buttons << button->text();
    }
    // Sorted so that the order in which the buttons were created does not matter. Comparing whole
    // lists also rejects a third button.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
  }

  void onePageWithCloseAndTheSummary() {
    SheetUnderTest t;
    // One way to close the sheet: no disabled Back, no Cancel that does what Close does.
    for (const QWizard::WizardButton which :
         {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton}) {
      QVERIFY(!t.sheet.button(which)->isVisible());
    }
    QAbstractButton* close = t.sheet.button(QWizard::FinishButton);
    QCOMPARE(close->text(), QStringLiteral("&Close"));  // Close, C underlined
    QVERIFY(close->isVisible());
    QVERIFY(close->isEnabled());
    QVERIFY(t.page().reportButton()->isDefault());
    // The page leads with what happened, and shows the text with each error marked; the
    // history of the test's session is off, so there is no best to compare with.
    QVERIFY2(t.page().verdictLabel()->text().contains(QStringLiteral(" words per minute, ")) &&
                 t.page().verdictLabel()->text().contains(QStringLiteral(" % accurate")),
             qPrintable(t.page().verdictLabel()->text()));
    // "abxcd e" typed at "ab cd": the space typed as x is marked, as the view marks it.
    const QString html = t.page().typedTextBox()->toHtml();
    QVERIFY2(html.contains(QStringLiteral("underline")) && html.contains(QStringLiteral(">_<")),
             qPrintable(html));
    QCOMPARE(t.page().typedTextBox()->toPlainText().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("ab_cd"));
    QStringList texts;
    for (const QLabel* label : t.page().findChildren<QLabel*>()) {
      if (label == t.page().verdictLabel()) {
        continue;
      }
      if (!label->text().isEmpty()) {
        texts << label->text();
      }
    }
    QCOMPARE(texts,
             (QStringList{QStringLiteral("Information about your typing appears below. You can "
                                         "generate a more detailed report using the \"Make "
                                         "Report\" button. "),
                          QStringLiteral("Click \"Build Exercise course\" to generate a series of "
                                         "exercises for the freeware Wrenlow program that will "
                                         "focus on problems picked up during your typing"),
                          QStringLiteral("Thank you for using Pellimore!")}));
    QCOMPARE(t.page().reportButton()->text(), QStringLiteral("&Make Report..."));
    QCOMPARE(t.page().courseButton()->text(), QStringLiteral("Build &Exercise course..."));

    QPlainTextEdit* summary = t.page().summaryBox();
    QVERIFY(summary->isReadOnly());
    QString expected = QString::fromStdString(pellimore::FormatSummary(t.session.exercise()));
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(summary->toPlainText(), expected);
    const QStringList lines = summary->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(4), QString());
    QVERIFY(lines.at(5).startsWith(QStringLiteral("% Accuracy:\t")));
    // One tab stop, past the widest label, lines the figures up.
    const QFontMetricsF metrics(summary->font());
    for (const QString& line : lines) {
      const QString label = line.section(QLatin1Char('\t'), 0, 0);
      QVERIFY2(metrics.horizontalAdvance(label) < summary->tabStopDistance(), qPrintable(label));
    }

    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(t.sheet.result(), static_cast<int>(QDialog::Accepted));
  }

  void makeReport_data() {
    // An empty answer cancels the dialog. An empty `written` means that no report is expected,
    // whether through cancelling or through failure.
    QTest::addColumn<QString>("answer");  // file name in the scratch folder, or a full path
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("failure");
    // The name is typed without an ending, so the dialog's default suffix has to turn "mine" into
    // "mine.html".
    QTest::newRow("new name, suffix added") << "mine" << false << "mine.html" << false;
    QTest::newRow("existing file, overwrite confirmed")
        << "old.html" << true << "old.html" << false;
    QTest::newRow("cancelled") << QString() << false << QString() << false;
    QTest::newRow("folder that takes no files")
        << "/proc/pellimore-report.html" << false << QString() << true;
  }

  void makeReport() {
    QFETCH(QString, answer);
    QFETCH(bool, existing);
    QFETCH(QString, written);
    QFETCH(bool, failure);
    SheetUnderTest t;
    const QString chosen = answer.startsWith(QLatin1Char('/')) || answer.isEmpty()
                               ? answer
                               : t.folder.filePath(answer);
    if (existing) {
      QFile old(chosen);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    Offered offered;
    t.answerer.Expect<QFileDialog>(SaveAs(chosen, offered));
    bool askedToOverwrite = false;
    bool enterKeepsTheFile = false;
    if (existing) {
      t.answerer.Expect<QMessageBox>([&](QMessageBox* box) {
        askedToOverwrite = true;
        enterKeepsTheFile = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
      });
    }
    QTest::mouseClick(t.page().reportButton(), Qt::LeftButton);

    QVERIFY(t.answerer.allAnswered());
    QCOMPARE(t.answerer.unexpected(), QStringList());
    QCOMPARE(askedToOverwrite, existing);
    QCOMPARE(enterKeepsTheFile, existing);
    QCOMPARE(offered.directory, t.folder.path());
    // The offered name "Report", as the dialog completes it with the default suffix.
    QCOMPARE(offered.files, QStringList{t.folder.filePath("Report.html")});
    QCOMPARE(offered.suffix, QStringLiteral("html"));
    QCOMPARE(offered.filters, (QStringList{QStringLiteral("HTML Files (*.htm *.html)"),
                                           QStringLiteral("All Files (*)")}));
    if (written.isEmpty()) {
      QVERIFY(t.viewer.opened.isEmpty());
    } else {
      const QString path = t.folder.filePath(written);
      const QByteArray report = ReadAll(path);
      QVERIFY(report.contains("Drill"));
      QVERIFY(report.contains("</html>"));
      QCOMPARE(t.viewer.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
      // The page says where the report went.
      QCOMPARE(t.page().noteLabel()->text(),
               QStringLiteral("Report saved as %1 and opened in your viewer.").arg(path));
      QVERIFY(t.page().noteLabel()->isVisible());
    }
    QCOMPARE(t.messages.size(), failure ? size_t{1} : size_t{0});
    if (failure) {
      QVERIFY2(t.messages.front().starts_with("The report could not be written: "),
               t.messages.front().c_str());
      QVERIFY2(t.messages.front().find("pellimore-report") != std::string::npos,
               t.messages.front().c_str());
    }
  }

  // A browser that refuses to run (Chromium for root without --no-sandbox) or a viewer that
  // cannot be started: the user learns that the report was written, where, and why it did
  // not open.
  void viewerThatGivesUpIsReported_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("said");
    QTest::newRow("ends with an error")
        << QStringLiteral(
               "echo 'Running as root without --no-sandbox is not supported.' >&2; "
               "exit 1")
        << QStringLiteral(
               "The report was saved as %1, but the browser could not open it: "
               "Running as root without --no-sandbox is not supported.");
    QTest::newRow("cannot be started")
        << QString() << QStringLiteral("Report saved as %1; it could not be opened: ");
  }

  void viewerThatGivesUpIsReported() {
    QFETCH(QString, opener);
    QFETCH(QString, said);
    SheetUnderTest t;
    QTemporaryDir tools;
    const QString script = tools.filePath(QStringLiteral("opener"));
    if (!opener.isEmpty()) {
      QFile file(script);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("#!/bin/sh\n" + opener.toUtf8() + "\n");
      file.close();
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    CViewerLauncher::SetOpener(script);
    Offered offered;
    const QString path = t.folder.filePath(QStringLiteral("Report.html"));
    t.answerer.Expect<QFileDialog>(SaveAs(path, offered));
    QTest::mouseClick(t.page().reportButton(), Qt::LeftButton);
    QVERIFY(QFile::exists(path));
    if (opener.isEmpty()) {
      QVERIFY2(t.page().noteLabel()->text().startsWith(said.arg(path)),
               qPrintable(t.page().noteLabel()->text()));
    } else {
      QTRY_COMPARE(t.messages.size(), size_t{1});
      QCOMPARE(QString::fromStdString(t.messages.front()), said.arg(path));
    }
    CViewerLauncher::SetOpener(QString());
  }

  void enterOnThePageMakesTheReport() {
    SheetUnderTest t;
    Offered offered;
    t.answerer.Expect<QFileDialog>(SaveAs(QString(), offered));
    // The focus is on the read-only summary, not on a button, so Return has to find its way to the
    // page's default button.
    t.page().summaryBox()->setFocus();
    QTest::keyClick(t.page().summaryBox(), Qt::Key_Return);
    QVERIFY(t.answerer.allAnswered());
    // The suffix tells the dialogs apart: the report's offers "html", the course's offers none.
    QCOMPARE(offered.suffix, QStringLiteral("html"));
  }

  // Keys struck just after the last character were meant for the exercise: they press no
  // button of the sheet until the session takes keys at the end again.
  void keysStruckJustAfterTheEndPressNothing() {
    SheetUnderTest t;
    // The fixture finishes the exercise without this call, which is why keys work at once in the
    // other tests. The manual clock stands still, so both keys below fall within the delay.
    t.session.ExerciseEnded();
    QTest::keyClick(t.page().reportButton(), Qt::Key_Space);
    QTest::keyClick(t.page().reportButton(), Qt::Key_Return);
    // A file dialog that opened would have been answered, and noted, before keyClick returned.
    QCOMPARE(t.answerer.unexpected(), QStringList());

    // Advances by exactly the delay, so keys must count again at that very moment and not only
    // after it.
    t.clock.Advance(pellimore::kEndKeysDelayMs);
    Offered offered;
    t.answerer.Expect<QFileDialog>(SaveAs(QString(), offered));
    QTest::keyClick(t.page().reportButton(), Qt::Key_Space);
    QVERIFY(t.answerer.allAnswered());
    QCOMPARE(t.answerer.unexpected(), QStringList());
  }

  void buildCourse_data() {
    QTest::addColumn<QString>("answer");  // file name in the scratch folder, a full path, or
                                          // empty to cancel
    QTest::addColumn<bool>("companion");
    // Matters only when a course is saved and a companion is known, since the question is not
    // expected otherwise.
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved, no companion known") << "course one" << false << false << true;
    QTest::newRow("saved, companion, Yes") << "course one" << true << true << true;
    QTest::newRow("saved, companion, No") << "course one" << true << false << true;
    QTest::newRow("cancelled, companion") << QString() << true << false << false;
    // The course was not made: its message is shown and nothing is offered to the companion.
    QTest::newRow("folder that takes no files, companion")
        << "/proc/pellimore-course" << true << false << false;
  }

  void buildCourse() {
    QFETCH(QString, answer);
    QFETCH(bool, companion);
    QFETCH(bool, answerYes);
    QFETCH(bool, saved);
    pellimore::test_support::RuntimeFolder runtime;
    pellimore::test_support::CompanionPeer peer;
    QVERIFY2(peer.ready(), peer.status().reason().c_str());
    SheetUnderTest t;
    if (companion) {
      t.session.OnCompanionThread(peer.threadId(), 0);
    }
    const QString chosen = answer.startsWith(QLatin1Char('/')) || answer.isEmpty()
                               ? answer
                               : t.folder.filePath(answer);
    Offered offered;
    t.answerer.Expect<QFileDialog>(SaveAs(chosen, offered));
    QString question, shownText;
    std::vector<bool> fileUnderlined;  // each letter of "File"
    if (saved && companion) {
      t.answerer.Expect<CLoadCourseDialog>([&, answerYes](CLoadCourseDialog* dialog) {
        question = dialog->windowTitle();
        // The text as it reads on screen: the line break kept, the F of File underlined.
        QTextDocument document;
        document.setHtml(dialog->findChild<QLabel*>()->text());
        shownText = document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
        const auto underlinedAt = [&document](int position) {
          QTextCursor cursor(&document);
          cursor.setPosition(position + 1);  // the format of the character before the cursor
          return cursor.charFormat().fontUnderline();
        };
        const int file = document.find(QStringLiteral("File")).selectionStart();
        for (int i = 0; i < 4; ++i) {
          fileUnderlined.push_back(underlinedAt(file + i));
        }
        QVERIFY(dialog->yesButton()->isDefault());
        (answerYes ? dialog->yesButton() : dialog->noButton())->click();
      });
    }
    QTest::mouseClick(t.page().courseButton(), Qt::LeftButton);

    QVERIFY(t.answerer.allAnswered());
    QCOMPARE(t.answerer.unexpected(), QStringList());
    QCOMPARE(offered.files, QStringList{t.folder.filePath("RorovExercise")});
    QCOMPARE(offered.suffix, QString());
    QCOMPARE(offered.filters, QStringList{QStringLiteral("Wrenlow courses (*)")});
    QCOMPARE(QFile::exists(chosen), saved);
    // The page says where the course went, or stays silent when the dialog was cancelled.
    const QString note = t.page().noteLabel()->text();
    if (saved) {
      QVERIFY2(note.startsWith(QStringLiteral("Course saved as %1").arg(chosen)), qPrintable(note));
    } else if (answer.isEmpty()) {
      QCOMPARE(note, QString());
    } else {
      QVERIFY2(note.startsWith(QStringLiteral("The course could not be saved")), qPrintable(note));
    }
    QCOMPARE(t.messages.size(), answer.startsWith(QLatin1Char('/')) ? size_t{1} : size_t{0});
    if (saved && companion) {
      QCOMPARE(question, QStringLiteral("Load Course into Wrenlow Freeware?"));
      QCOMPARE(fileUnderlined, (std::vector<bool>{true, false, false, false}));
      QCOMPARE(shownText,
               QStringLiteral("Would you like to automatically load the course you have just "
                              "saved into Wrenlow Freeware?\nIf you choose not to load the couse "
                              "now, you can load it into Wrenlow Freeware by Choosing File/Load "
                              "Course from the menu in Wrenlow Freeware"));
    }
    const std::optional<std::string> sent = peer.WaitForPath(
        answerYes ? std::chrono::milliseconds(5000) : std::chrono::milliseconds(200));
    if (answerYes) {
      QVERIFY(sent.has_value());
      QCOMPARE(QString::fromStdString(*sent), chosen);
    } else {
      QVERIFY(peer.Messages().empty());
    }
  }
};

QTEST_MAIN(EndSheetTest)
#include "EndSheetTest.moc"

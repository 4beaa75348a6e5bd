/*
 * Checks how the program starts, ends and answers at its edges, in two ways. Some tests copy the
 * built executable into a scratch folder, run it as a child process and judge it by its standard
 * error, its exit status and the files it leaves. The others build CPellimoreApp inside the test
 * process, where a modal window would block the calling test, so a ModalAnswerer is told
 * beforehand what to do with each window expected. The profile settings are shared by the whole
 * process through XDG_CONFIG_HOME, which main points at a scratch folder before the application
 * object exists.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <string>

#include "gui/app/PellimoreApp.h"
#include "gui/app/QtMessageBox.h"
#include "gui/results/EndSheet.h"
#include "gui/typing/MainFrame.h"
#include "gui/widgets/AboutBox.h"
#include "gui/wizard/SourceChoosePage.h"
#include "gui/wizard/TypeSheet.h"
#include "platform/MessageBox.h"
#include "platform/ThreadMessages.h"
#include "tests/app/ModalAnswerer.h"
#include "tests/support/CompanionPeer.h"
#include "tests/support/RuntimeFolder.h"

namespace {

const QString kMissingFileMessage =
    QStringLiteral("Pellimore: Could not find an important file (config file)- exiting");

// The folder is joined to "/data/" as adjacent literals at compile time, so PELLIMORE_SOURCE_DIR
// has to be a string literal.
QString DataFile(const char* name) {
  return QStringLiteral(PELLIMORE_SOURCE_DIR "/data/") + QString::fromLatin1(name);
}

// A folder holding a copy of the program and the start-up files asked for, as an
// installation would.
struct Installation {
  // A start-up file not named in the list is simply absent from the folder, which is how a test
  // makes it missing. QFile::copy carries the permissions over, so the copied program can still be
  // run.
  explicit Installation(const QStringList& files) {
    QFile::copy(QStringLiteral(PELLIMORE_EXECUTABLE), program());
    for (const QString& name : files) {
      QFile::copy(DataFile(name.toLatin1().constData()), folder.filePath(name));
    }
    QDir(folder.path()).mkdir(QStringLiteral("exercises"));
  }
  QString program() const { return folder.filePath(QStringLiteral("pellimore")); }

  // Runs the copy with nobody at the screen: messages go to standard error, and the profile
  // and the message sockets live in the scratch folder.
  QProcess* Run(bool withDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables of whoever runs the tests are dropped first, so that withDisplay alone
    // decides whether the child finds a screen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    if (withDisplay) {
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    environment.insert(QStringLiteral("PELLIMORE_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    // The signal test looks for the "thread-messages" folder right under this path, so the two
    // must stay in step.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    process.setProcessEnvironment(environment);
    // With the null device as input the child reads end of file at once and cannot wait on the
    // terminal of the test run.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program(), {});
    // The process stays a member of this object, so the pointer is good only while the
    // Installation lives. Nothing here waits for the child to start or finish; the caller does.
    return &process;
  }

  QTemporaryDir folder;
  // Declared after the folder and so destroyed before it: a child still running is killed before
  // its files are removed.
  QProcess process;
};

// An application read from the bundled files, with a chosen exercise folder.
struct AppUnderTest {
  // Only lays out the files; a test calls ReadStartupFiles with this folder's path itself.
  AppUnderTest() {
    QDir(folder.path()).mkdir(QStringLiteral("exercises"));
    QFile::copy(DataFile("config.txt"), folder.filePath(QStringLiteral("config.txt")));
    QFile::copy(DataFile("fingers.txt"), folder.filePath(QStringLiteral("fingers.txt")));
    QFile exercise(folder.filePath(QStringLiteral("exercises/Short.txt")));
    if (exercise.open(QIODevice::WriteOnly)) {
      exercise.write("A short one\n=\nab\n");
    }
  }

  QTemporaryDir folder;
  CPellimoreApp app;
  ModalAnswerer answerer;
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { VerifyNoWindowLeft(); }

  // Each row lists the files that are present, not the missing ones: "config.txt missing" installs
  // fingers.txt alone.
  void missingStartupFileEndsWithOneMessageAndStatusOne_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("withDisplay");
    QTest::newRow("config.txt missing") << QStringList{QStringLiteral("fingers.txt")} << true;
    QTest::newRow("fingers.txt missing") << QStringList{QStringLiteral("config.txt")} << true;
    QTest::newRow("both missing") << QStringList() << true;
    // Without any display the terminal front end runs, and says the same.
    QTest::newRow("both missing, no display") << QStringList() << false;
  }

  void missingStartupFileEndsWithOneMessageAndStatusOne() {
    QFETCH(QStringList, present);
    QFETCH(bool, withDisplay);
    Installation installation(present);
    QProcess* process = installation.Run(withDisplay);
    QVERIFY(process->waitForFinished(30000));
    const QString errors = QString::fromUtf8(process->readAllStandardError());
    // Comes before the exit code, which means something only after a normal exit.
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    // Exactly one, so two missing files must not give two messages.
    QCOMPARE(errors.count(kMissingFileMessage), 1);
    // Qt's own complaint when it cannot reach a screen speaks of the display; the user should see
    // the program's message instead.
    QVERIFY2(!errors.contains(QStringLiteral("display")), qPrintable(errors));
  }

  void endSignalRemovesTheSocketAndTheLink_data() {
    QTest::addColumn<int>("signo");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }

  // Ended by a signal while its wizard is open, the program takes its socket and its link
  // with it, so that a companion never posts into nothing; the signal still ends it.
  void endSignalRemovesTheSocketAndTheLink() {
    QFETCH(int, signo);
    Installation installation({QStringLiteral("config.txt"), QStringLiteral("fingers.txt")});
    QProcess* process = installation.Run(true);
    const QDir sockets(installation.folder.filePath(QStringLiteral("thread-messages")));
    const QFileInfo link(sockets.filePath(QStringLiteral("Pellimore")));
    // Waits until the child has made its link, since a signal sent sooner could find nothing to
    // remove. A new QFileInfo is built at each try because one object caches what it first read.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link.filePath()).isSymLink(), 30000);
    QCOMPARE(::kill(static_cast<pid_t>(process->processId()), signo), 0);
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitStatus(), QProcess::CrashExit);  // the signal ended it
    QVERIFY(!QFileInfo(link.filePath()).isSymLink());
    // QDir leaves sockets and broken links out of a listing unless QDir::System is given, so
    // without it a leftover would go unnoticed.
    QCOMPARE(sockets.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
  }

  void readsTheStartupFilesIntoTheApplication() {
    AppUnderTest t;
    QVERIFY(t.app.ReadStartupFiles(t.folder.path().toStdString()).ok());
    QCOMPARE(t.app.m_session.exercisesFolder(),
             t.folder.filePath(QStringLiteral("exercises")).toStdString());
    QVERIFY(t.app.m_session.layouts().m_count > 0);
  }

  void cancelledFirstWizardEndsQuietlyWithStatusZero() {
    AppUnderTest t;
    QVERIFY(t.app.ReadStartupFiles(t.folder.path().toStdString()).ok());
    // Starts true so that the final check fails if the wizard never opened and the answer below
    // never ran.
    bool mainWindowShown = true;
    t.answerer.Expect<CTypeSheet>([&mainWindowShown](CTypeSheet* sheet) {
      mainWindowShown = false;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        mainWindowShown |= qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible();
      }
      sheet->button(QWizard::CancelButton)->click();
    });
    QCOMPARE(t.app.InitInstance(), 0);
    QVERIFY(t.answerer.allAnswered());
    QCOMPARE(t.answerer.unexpected(), QStringList());
    QVERIFY(!mainWindowShown);
  }

  void recentFileListIsReadAndWrittenBack() {
    {
      QSettings profile(QStringLiteral("Brackenfold"), QStringLiteral("Pellimore"));
      profile.beginGroup(QStringLiteral("Recent File List"));
      profile.setValue(QStringLiteral("File1"), QStringLiteral("/a.pellix"));
      // File2 is skipped and File4 is empty. Loading must pass over both and give two paths, and
      // saving must number them afresh: /c.pellix moves from File3 to File2, and the old File3 and
      // File4 keys are gone.
      profile.setValue(QStringLiteral("File3"), QStringLiteral("/c.pellix"));
      profile.setValue(QStringLiteral("File4"), QString());
    }
    CPellimoreApp app;
    app.LoadRecentFiles();
    QCOMPARE(app.m_recentFiles, (QStringList{"/a.pellix", "/c.pellix"}));
    app.SaveRecentFiles();
    QSettings profile(QStringLiteral("Brackenfold"), QStringLiteral("Pellimore"));
    profile.beginGroup(QStringLiteral("Recent File List"));
    QCOMPARE(profile.childKeys(), (QStringList{"File1", "File2"}));
    QCOMPARE(profile.value(QStringLiteral("File2")).toString(), QStringLiteral("/c.pellix"));
  }

  void companionAnnouncementArrivesThroughTheEventLoop() {
    pellimore::test_support::RuntimeFolder runtime;
    pellimore::test_support::CompanionPeer peer;
    QVERIFY2(peer.ready(), peer.status().reason().c_str());
    CPellimoreApp app;
    QVERIFY(app.ListenForCompanion().ok());
    const std::optional<std::uint32_t> published = pellimore::FindPublishedThread("Pellimore");
    QVERIFY(published.has_value());
    QCOMPARE(*published, pellimore::CurrentThreadId());

    QVERIFY(peer.Announce(*published).ok());
    // The retrying macro runs the event loop while it waits, which lets the posted message be
    // delivered; a plain comparison would look too early.
    QTRY_COMPARE(app.m_session.companionThreadId(), peer.threadId());
    // The latest announcement wins; 0 turns the hand-off off.
    QVERIFY(pellimore::PostThreadMessage(*published, {0x404, 0, 0}).ok());
    QTRY_COMPARE(app.m_session.companionThreadId(), std::uint32_t{0});
  }

  void aboutBoxNamesTheVersionAndLicenceAndClosesWithOk() {
    CPellimoreApp app;
    ModalAnswerer answerer;
    QString title;
    QStringList texts, buttons;
    // Neither Accepted (1) nor Rejected (0), so an answer that never ran cannot pass for either.
    int result = -1;
    answerer.Expect<CAboutBox>([&](CAboutBox* box) {
      title = box->windowTitle();
      for (QLabel* label : box->findChildren<QLabel*>()) {
        texts << label->text();
      }
      for (QPushButton* button : box->findChildren<QPushButton*>()) {
        buttons << button->text();
      }
      // value(0) gives a null pointer for an empty list, where indexing would be out of range.
      QPushButton* ok = box->findChildren<QPushButton*>().value(0);
      if (ok != nullptr) {
        ok->click();
      }
      // Read before reject() below, which would overwrite it with Rejected.
      result = box->result();
      box->reject();  // in case the button did not close it
    });
    app.OnAppAbout();
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(result, static_cast<int>(QDialog::Accepted));
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.unexpected(), QStringList());
    QCOMPARE(title, QStringLiteral("About Pellimore"));
    QVERIFY(texts.contains(QStringLiteral("Pellimore Version 1.1")));
    QVERIFY(texts.join(' ').contains(QStringLiteral("GPL-3.0-or-later")));
  }

  // F1 opens the About box in every window the user meets: the start wizard, the main
  // window and the end sheet.
  void f1OpensTheAboutBoxInEveryWindow() {
    CPellimoreApp app;
    CMainFrame frame(app.m_session);
    // The wizard and the end sheet are children of the frame but also locals. Declared after it,
    // they are destroyed first and leave its child list before it goes, so they are not deleted
    // twice.
    CTypeSheet wizard(app.m_session, &frame);
    CEndSheet endSheet(app.m_session, &frame);
    for (QWidget* window : {static_cast<QWidget*>(&wizard), static_cast<QWidget*>(&frame),
                            static_cast<QWidget*>(&endSheet)}) {
      const char* name = window->metaObject()->className();
      // A new answerer for each window keeps one window's expectations from counting for the next.
      ModalAnswerer answerer;
      QString title;
      answerer.Expect<CAboutBox>([&](CAboutBox* box) {
        title = box->windowTitle();
        box->accept();
      });
      window->show();
      window->activateWindow();
      QVERIFY2(QTest::qWaitForWindowActive(window), name);
      QWidget* focus = QApplication::focusWidget();
      // The key goes where a user's would, to the widget with the focus, or to the window itself
      // if none has it.
      QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_F1);
      QVERIFY2(answerer.allAnswered(), name);
      QCOMPARE(answerer.unexpected(), QStringList());
      QCOMPARE(title, QStringLiteral("About Pellimore"));
      window->hide();
    }
  }

  void messagesShowInABoxWithOkAlone() {
    InstallQtMessageBoxHandler();
    ModalAnswerer answerer;
    QString caption, text;
    QList<QAbstractButton*> buttons;
    answerer.Expect<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      text = box->text();
      // Only the number of buttons is used after the box has closed; the pointers belong to the
      // box and must not be followed then.
      buttons = box->buttons();
      box->button(QMessageBox::Ok)->click();
    });
    pellimore::ShowMessageBox("Pellimore", "Something to say");
    pellimore::SetMessageBoxHandler({});
    QCOMPARE(caption, QStringLiteral("Pellimore"));
    QCOMPARE(text, QStringLiteral("Something to say"));
    QCOMPARE(buttons.size(), 1);
  }
};

int main(int argc, char** argv) {
  // The profile of these tests lives in a scratch folder, never in the user's own.
  QTemporaryDir config;
  // Must come before QApplication and the first QSettings, since Qt settles the settings path
  // early and keeps it.
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication application(argc, argv);
  StartupTest test;
  // qExec returns the number of failed tests, so the exit status is zero only when all pass.
  return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"

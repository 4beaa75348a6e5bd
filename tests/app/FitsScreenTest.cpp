// Every window of the program on a small and a large screen at the desktop's scales (the
// test runs once for each; the screen comes from the offscreen platform's configuration and
// the scale from QT_SCALE_FACTOR): each fits the room the screen has, with every button on
// it, and the typing view keeps five lines of text with the keyboard guide under them.

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "gui/app/PellimoreApp.h"
#include "gui/progress/ProgressPage.h"
#include "gui/results/EndSheet.h"
#include "gui/results/ErrorKeyboardView.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/KeyboardGuide.h"
#include "gui/typing/MainFrame.h"
#include "gui/typing/PellimoreView.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/wizard/TypeSheet.h"
#include "history/SqliteHistory.h"
#include "platform/ManualClock.h"
#include "session/Session.h"

namespace {

QString Describe(const QWidget& window) {
  const QSize room = RoomOnScreen(window);
  return QStringLiteral("%1: %2 x %3 in %4 x %5 at scale %6")
      .arg(window.metaObject()->className())
      .arg(window.width())
      .arg(window.height())
      .arg(room.width())
      .arg(room.height())
      .arg(qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")));
}

// Whether the widget stands inside a scroll area of the window, where it can be scrolled to.
bool Scrolls(const QWidget* widget, const QWidget& window) {
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != &window;
       up = up->parentWidget()) {
    if (qobject_cast<const QScrollArea*>(up) != nullptr) {
      return true;
    }
  }
  return false;
}

// The window within the room of its screen, and each of its buttons wholly inside it or in
// a part of it that scrolls.
void VerifyFits(const QWidget& window) {
  const QSize room = RoomOnScreen(window);
  QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
           qPrintable(Describe(window)));
  QVERIFY2(window.screen()->availableGeometry().contains(window.geometry()),
           qPrintable(Describe(window)));
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&window) || button->window() != &window || Scrolls(button, window)) {
      continue;
    }
    const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
    QVERIFY2(window.rect().contains(place),
             qPrintable(Describe(window) + QStringLiteral(", button ") + button->text()));
  }
}

void ShowAndSettle(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
}

struct Prepared {
  Prepared() {
    session.SetExercisesFolder(PELLIMORE_SOURCE_DIR "/data/exercises");
    session.layouts().Load(PELLIMORE_SOURCE_DIR "/data/fingers.txt");
    session.keyboards().Load(PELLIMORE_SOURCE_DIR "/data/keyboards.txt");
  }
  pellimore::Session session;
};

}  // namespace

class FitsScreenTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
    qInfo() << "screen" << QApplication::primaryScreen()->geometry().size() << "scale"
            << qEnvironmentVariable("QT_SCALE_FACTOR");
  }

  void wizardFits() {
    Prepared p;
    CTypeSheet sheet(p.session);
    ShowAndSettle(sheet);
    VerifyFits(sheet);
    sheet.reject();
  }

  void endSheetFits() {
    Prepared p;
    pellimore::ManualClock clock(1000, 1797500000);
    p.session.LoadExercise(PELLIMORE_SOURCE_DIR "/data/exercises/01 Home row.txt");
    for (char typed : std::string("asdf jkl; asdx")) {
      clock.Advance(250);
      p.session.exercise().ProcessChar(typed);
    }
    p.session.exercise().Finish();
    CEndSheet sheet(p.session);
    sheet.SetErrorKeyboard(
        new CErrorKeyboardView(p.session.guideKeyboard(), p.session.exercise().keyStats()));
    ShowAndSettle(sheet);
    VerifyFits(sheet);
    sheet.reject();
  }

  void progressPageFits() {
    pellimore::SqliteHistory store;
    const pellimore::Status opened =
        store.Open(m_home.filePath(QStringLiteral("history.sqlite")).toStdString());
    QVERIFY2(opened.ok(), opened.reason().c_str());
    ProgressPage page(&store, pellimore::Status::Ok(), {}, QStringLiteral("Drill"));
    ShowAndSettle(page);
    VerifyFits(page);
    page.reject();
  }

  // The main window with the guide: the view shows five lines at least, and the guide has
  // come down to the room left, never cut.
  void mainWindowFitsWithFiveLinesAndTheGuide() {
    CPellimoreApp app;
    pellimore::Session& session = app.m_session;
    session.SetExercisesFolder(PELLIMORE_SOURCE_DIR "/data/exercises");
    session.layouts().Load(PELLIMORE_SOURCE_DIR "/data/fingers.txt");
    session.keyboards().Load(PELLIMORE_SOURCE_DIR "/data/keyboards.txt");
    CMainFrame frame(session);
    frame.SetWizardRunner([&session] {
      pellimore::ChoiceModel& choice = session.BeginChoice();
      choice.Select(0);
      return session.StartChosen().ok();
    });
    QVERIFY(frame.OnNewDocument());
    ShowAndSettle(frame);
    VerifyFits(frame);
    CPellimoreView& view = frame.view();
    const int lines = view.linesInSight();
    QVERIFY2(lines >= 5, qPrintable(Describe(frame) + QStringLiteral(", %1 lines").arg(lines)));
    QVERIFY(frame.keyboardGuideBar().isVisible());
    CKeyboardGuide& guide = frame.keyboardGuide();
    QVERIFY2(guide.height() >= guide.minimumSizeHint().height(),
             qPrintable(QStringLiteral("guide %1 of %2")
                            .arg(guide.height())
                            .arg(guide.minimumSizeHint().height())));
    frame.close();
  }
};

QTEST_MAIN(FitsScreenTest)
#include "FitsScreenTest.moc"

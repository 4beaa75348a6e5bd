#include "view/MainFrame.h"

#include <QAction>
#include <QCloseEvent>

#include "app/PellimoreApp.h"
#include "choice/ChoiceTexts.h"
#include "choice/TypeSheet.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "results/EndSheet.h"
#include "view/GaugeBar.h"
#include "view/PellimoreView.h"

namespace {

constexpr int kFrameWidth = 750;
constexpr int kFrameHeight = 600;

}  // namespace

CMainFrame::CMainFrame(CPellimoreApp& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QString::fromLatin1(pellimore::kAppTitle));
  resize(kFrameWidth, kFrameHeight);

  m_runWizard = [this]() -> std::optional<std::string> {
    CTypeSheet sheet(m_app, this);
    if (sheet.exec() != QDialog::Accepted) {
      return std::nullopt;
    }
    return sheet.m_exercisePath;
  };
  m_runEndSheet = [this](pellimore::CTypingExercise& exercise) {
    CEndSheet sheet(m_app, exercise, this);
    sheet.exec();
  };

  createGaugeBar();
  createView();
  createActions();
  resetBar();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::createGaugeBar() {
  m_gaugeBar = new CGaugeBar(m_digitPictures, this);
  addDockWidget(Qt::BottomDockWidgetArea, m_gaugeBar);
  connect(m_gaugeBar, &CGaugeBar::stopClicked, this, &CMainFrame::OnStop);
}

void CMainFrame::createView() {
  m_view = new CPellimoreView(m_document, m_app.m_settings, *m_gaugeBar, this);
  m_view->SetEndSheetRunner([this] { m_runEndSheet(m_document.exercise()); });
  setCentralWidget(m_view);
  m_view->setFocus();
}

void CMainFrame::createActions() {
  m_newAction = new QAction(tr("New"), this);
  m_newAction->setShortcut(QKeySequence::New);
  m_newAction->setShortcutContext(Qt::WindowShortcut);
  connect(m_newAction, &QAction::triggered, this, &CMainFrame::OnNewDocument);
  addAction(m_newAction);
}

void CMainFrame::resetBar() {
  m_gaugeBar->ShowClock(0);
  m_gaugeBar->ShowErrorCount(0);
  m_gaugeBar->SetProgress(0);
  m_gaugeBar->SetSpeed(0);
  m_gaugeBar->SetAccuracy(0);
}

bool CMainFrame::OnNewDocument() {
  // The wizard stores the name of each exercise as it is selected. When it is cancelled over
  // an exercise already on screen, the report must go on naming that exercise.
  const std::string nameOnScreen = m_app.m_exerciseName;
  const std::optional<std::string> path = m_runWizard();
  if (!path) {
    m_app.m_exerciseName = nameOnScreen;
    return false;
  }
  const pellimore::Status loaded = m_document.LoadNewExercise(*path);
  m_view->LayoutExercise();
  SetExerciseTitle(*path);
  resetBar();
  m_view->setFocus();
  if (!loaded) {
    // The exercise stays empty and ends with the first key; the user is told why.
    pellimore::ShowMessageBox(pellimore::kAppTitle, pellimore::kExerciseNotRead + loaded.reason());
  }
  return true;
}

void CMainFrame::OnStop() {
  pellimore::CTypingExercise& exercise = m_document.exercise();
  if (exercise.m_finished || exercise.m_startTime == 0) {
    return;
  }
  exercise.Finish();
  m_view->FinishExercise();
}

void CMainFrame::SetExerciseTitle(const std::string& path) {
  const std::string name = pellimore::PathRemoveExtension(pellimore::PathFindFileName(path));
  // The name is shown as the file system spells it. "[*]" would be taken as the place of
  // the modified mark; doubled, it shows as written.
  QString title = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title + QStringLiteral(" - ") + QString::fromLatin1(pellimore::kAppTitle));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  OnStop();
  event->accept();
}

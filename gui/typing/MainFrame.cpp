#include "gui/typing/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/results/EndSheet.h"
#include "gui/results/ErrorKeyboardView.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/KeyboardGuide.h"
#include "gui/typing/PellimoreView.h"
#include "gui/typing/PracticePanel.h"
#include "gui/widgets/AboutBox.h"
#include "gui/widgets/DesktopContrast.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/wizard/TypeSheet.h"
#include "keyboard/KeyGuide.h"
#include "platform/MessageBox.h"
#include "results/Summary.h"
#include "session/Session.h"
#include "view/Gauges.h"

namespace {

// The profile that keeps the text size chosen while typing.
constexpr const char* kProfileMaker = "Brackenfold";
constexpr const char* kProfileApplication = "Pellimore";
constexpr const char* kTextSizeKey = "Settings/TextSize";
// Text sizes in tenths of a point: each Ctrl+plus or Ctrl+minus is a step of two points.
constexpr int kTextSizeStep = 20;
constexpr int kSmallestTextSize = 60;
constexpr int kLargestTextSize = 720;

constexpr int kFrameWidth = 750;
constexpr int kFrameHeight = 600;

}  // namespace

CMainFrame::CMainFrame(pellimore::Session& session, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_document(session) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QString::fromLatin1(pellimore::kAppTitle));
  resize(kFrameWidth, kFrameHeight);
  // A bar dropped on the keyboard guide would share its place as a tab, and one of the two
  // would be hidden: the bars stand beside each other, never on top.
  setDockOptions(QMainWindow::AnimatedDocks);

  m_runWizard = [this] {
    CTypeSheet sheet(m_session, this);
    return sheet.exec() == QDialog::Accepted;
  };
  m_runEndSheet = [this](const pellimore::CTypingExercise& exercise) {
    CEndSheet sheet(m_session, this);
    // Where the errors were, beside the summary.
    sheet.SetErrorKeyboard(new CErrorKeyboardView(m_session.guideKeyboard(), exercise.keyStats()));
    sheet.exec();
    if (sheet.practiceStarted()) {
      ShowNewExercise();
    }
  };

  applyProfileTextSize();
  // Where the user has chosen a high-contrast desktop, the exercise follows its palette
  // instead of the colours of config.txt.
  if (DesktopWantsHighContrast()) {
    UseHighContrastColours(QApplication::palette(), m_session.settings());
  } else {
    ApplyTheme(m_session.settings());
  }
  createGaugeBar();
  createKeyboardGuide();
  createView();
  createPracticePanel();
  createActions();
  resetBar();
  // With the keyboard guide the window is taller than many laptop screens: it takes no more
  // than the screen has room for, and the guide comes down to the height left.
  const int guideHeight = m_guideBar->isVisibleTo(this) ? m_guide->sizeHint().height() : 0;
  resize(QSize(kFrameWidth, kFrameHeight + guideHeight).boundedTo(RoomOnScreen(*this)));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::createGaugeBar() {
  m_gaugeBar = new CGaugeBar(m_digitPictures, this);
  addDockWidget(Qt::BottomDockWidgetArea, m_gaugeBar);
  // Floated by a double click, the bar stands beside the window rather than over the legend
  // at its bottom edge; a bar being dragged goes where it is dropped.
  connect(m_gaugeBar, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    if (floating && QGuiApplication::mouseButtons() == Qt::NoButton) {
      QTimer::singleShot(0, this, [this] { placeFloatingBar(*m_gaugeBar); });
    }
  });
  // At a side the bar takes width from the view: the window grows by as much where the
  // screen has the room, so that the lines keep theirs.
  connect(m_gaugeBar, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
      QTimer::singleShot(0, this, &CMainFrame::keepTheViewsWidth);
    }
  });
  connect(m_gaugeBar, &CGaugeBar::stopClicked, this, &CMainFrame::OnStop);
  m_gaugeBar->installEventFilter(this);
}

void CMainFrame::placeFloatingBar(QDockWidget& bar) {
  if (!bar.isFloating() || screen() == nullptr) {
    return;
  }
  bar.move(PlaceBeside(frameGeometry(), bar.frameGeometry().size(), screen()->availableGeometry())
               .topLeft());
}

void CMainFrame::keepTheViewsWidth() {
  const int wanted = std::max(kFrameWidth, m_view->minimumSizeHint().width());
  const int missing = wanted - m_view->width();
  if (missing <= 0) {
    return;
  }
  resize(std::min(width() + missing, RoomOnScreen(*this).width()), height());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  auto* dock = qobject_cast<QDockWidget*>(watched);
  if (dock == nullptr || (dock != m_gaugeBar && dock != m_guideBar)) {
    return QMainWindow::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
      // A floating bar (the gauges or the keyboard guide) is a window of its own, and the
      // window manager may make it the active one when it is clicked or dragged: what is typed
      // there still goes to the exercise, never lost.
      QCoreApplication::sendEvent(m_view, event);
      return true;
    case QEvent::WindowActivate:
      if (dock->isFloating()) {
        // Once the click or drag that activated the bar is over, the keyboard goes back
        // to the typing view.
        QTimer::singleShot(0, this, [this] {
          activateWindow();
          m_view->setFocus();
        });
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::createKeyboardGuide() {
  m_guideBar = new QDockWidget(tr("Keyboard"), this);
  m_guideBar->setObjectName(QStringLiteral("keyboardGuideBar"));
  m_guideBar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                          QDockWidget::DockWidgetClosable);
  m_guide = new CKeyboardGuide(m_guideBar);
  m_guide->SetKeyboard(m_session.guideKeyboard());
  m_guideBar->setWidget(m_guide);
  m_guideBar->installEventFilter(this);
  // Along the bottom edge its title stands at the side, as the gauge bar's does, and takes
  // no height from the view; floating or at a side it stands on top.
  const auto titleBeside = [this](Qt::DockWidgetArea area) {
    const bool alongEdge = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    m_guideBar->setFeatures(
        alongEdge ? m_guideBar->features() | QDockWidget::DockWidgetVerticalTitleBar
                  : m_guideBar->features() & ~QDockWidget::DockWidgetVerticalTitleBar);
  };
  connect(m_guideBar, &QDockWidget::dockLocationChanged, this, titleBeside);
  connect(m_guideBar, &QDockWidget::topLevelChanged, this, [titleBeside](bool floating) {
    if (floating) {
      titleBeside(Qt::NoDockWidgetArea);
    }
  });
  titleBeside(Qt::BottomDockWidgetArea);
  // Above the gauge bar rather than beside it.
  splitDockWidget(m_gaugeBar, m_guideBar, Qt::Vertical);
  splitDockWidget(m_guideBar, m_gaugeBar, Qt::Vertical);
  m_guideBar->setVisible(m_session.settings().keyboard);
}

void CMainFrame::createView() {
  m_view = new CPellimoreView(m_document, m_session.settings(), *m_gaugeBar, this);
  // Once the exercise has ended and the wizard was cancelled, the window says how to go on,
  // above the finished text.
  m_endNote =
      new QLabel(tr("This exercise has ended. Press Ctrl+N to choose the next "
                    "exercise, or Ctrl+Q to quit."));
  m_endNote->setObjectName(QStringLiteral("endNote"));
  m_endNote->setWordWrap(true);
  m_endNote->setMargin(6);
  m_endNote->setAccessibleName(tr("How to go on"));
  m_endNote->hide();
  // The end sheet runs a loop of its own: it opens once the key that ended the exercise has
  // been handled, never inside it.
  connect(m_view, &CPellimoreView::exerciseEnded, this, &CMainFrame::OpenEndSheet,
          Qt::QueuedConnection);
  auto* centre = new QWidget;
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_endNote);
  column->addWidget(m_view, 1);
  setCentralWidget(centre);
  m_view->setFocus();
  connect(m_view, &CPellimoreView::positionChanged, m_guide,
          [this] { m_guide->ShowNextSoon(pellimore::ExpectedNext(m_session.exercise())); });
  connect(m_view, &CPellimoreView::positionChanged, this, &CMainFrame::showFigures);
  connect(m_gaugeBar, &CGaugeBar::clockShown, this, &CMainFrame::showSpeedFigure);
}

void CMainFrame::showFigures() {
  const pellimore::CTypingExercise& exercise = m_session.exercise();
  if (exercise.startTime() == 0) {
    m_gaugeBar->ClearFigures();
    return;
  }
  m_gaugeBar->ShowFigures(
      exercise.GetProgress(),
      pellimore::LiveAccuracy(exercise.keyStats().m_errorCount, exercise.charsPassed()));
}

void CMainFrame::showSpeedFigure(int seconds) {
  const pellimore::CTypingExercise& exercise = m_session.exercise();
  if (exercise.startTime() == 0) {
    return;
  }
  // Words are counted once a second, not at every key: the count walks the typed text.
  m_gaugeBar->ShowSpeedFigure(pellimore::LiveWordsPerMinute(
      pellimore::CountWordsTyped(exercise), static_cast<pellimore::Tick>(std::max(seconds, 0))));
}

void CMainFrame::createPracticePanel() {
  m_practiceBar = new QDockWidget(tr("Practice"), this);
  m_practiceBar->setObjectName(QStringLiteral("practiceBar"));
  m_practiceBar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  m_practicePanel = new CPracticePanel(m_session, m_practiceBar);
  m_practiceBar->setWidget(m_practicePanel);
  addDockWidget(Qt::TopDockWidgetArea, m_practiceBar);
  m_practiceBar->setVisible(false);
  connect(m_practicePanel, &CPracticePanel::nextRequested, this, &CMainFrame::StartNextRound);
  connect(m_practicePanel, &CPracticePanel::figuresRequested, this,
          [this] { m_runEndSheet(m_document.exercise()); });
}

void CMainFrame::ShowRoundEnded() {
  m_practicePanel->Refresh(true);
  m_guide->SetTints(m_session.guideTints());
  m_practicePanel->FocusNext();
}

void CMainFrame::StartNextRound() {
  pellimore::Status started = pellimore::Status::Ok();
  if (m_session.exerciseKind() == pellimore::ExerciseKind::kTimedTest &&
      m_session.practice().test()) {
    started = m_session.StartTimedTest(*m_session.practice().test());
  } else {
    started = m_session.StartPracticeRound();
  }
  if (!started) {
    pellimore::ShowMessageBox(pellimore::kAppTitle, started.reason());
    return;
  }
  ShowNewExercise();
}

void CMainFrame::createActions() {
  m_newAction = new QAction(tr("New"), this);
  m_newAction->setShortcut(QKeySequence::New);
  m_newAction->setShortcutContext(Qt::WindowShortcut);
  connect(m_newAction, &QAction::triggered, this, &CMainFrame::OnNewDocument);
  addAction(m_newAction);

  // The dock's own action: checked while the guide is shown, and kept so when the guide's
  // close box hides it.
  m_guideAction = m_guideBar->toggleViewAction();
  m_guideAction->setText(tr("Keyboard guide"));
  m_guideAction->setShortcut(Qt::Key_F9);
  m_guideAction->setShortcutContext(Qt::WindowShortcut);
  addAction(m_guideAction);

  // Closing ends a running exercise through the end sheet first (closeEvent).
  m_quitAction = new QAction(tr("Quit"), this);
  // Ctrl+Q on every desktop: some key schemes give the standard Quit no key at all.
  m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  m_quitAction->setShortcutContext(Qt::WindowShortcut);
  connect(m_quitAction, &QAction::triggered, this, &QWidget::close);
  addAction(m_quitAction);

  AddAboutShortcut(*this);

  // Ctrl+plus (with or without Shift, as keyboards place "+") and Ctrl+minus change the
  // size of the exercise's text while it is typed.
  auto* larger = new QAction(tr("Larger text"), this);
  larger->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus),
                        QKeySequence(Qt::CTRL | Qt::Key_Equal),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)});
  connect(larger, &QAction::triggered, this, [this] { ChangeTextSize(kTextSizeStep); });
  auto* smaller = new QAction(tr("Smaller text"), this);
  smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  connect(smaller, &QAction::triggered, this, [this] { ChangeTextSize(-kTextSizeStep); });
  // For a learner who cannot see the gauges: F7 says the figures, F8 switches the sound
  // that a wrong key makes.
  auto* figures = new QAction(tr("Say the figures"), this);
  figures->setShortcut(Qt::Key_F7);
  connect(figures, &QAction::triggered, m_view, &CPellimoreView::SpeakFigures);
  auto* sound = new QAction(tr("Error sound"), this);
  sound->setShortcut(Qt::Key_F8);
  connect(sound, &QAction::triggered, m_view, &CPellimoreView::ToggleErrorSound);
  for (QAction* action : {larger, smaller, figures, sound}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
}

void CMainFrame::ChangeTextSize(int tenths) {
  int& size = m_session.settings().font_size;
  const int changed = std::clamp(size + tenths, kSmallestTextSize, kLargestTextSize);
  if (changed == size) {
    return;
  }
  size = changed;
  QSettings profile(QString::fromLatin1(kProfileMaker), QString::fromLatin1(kProfileApplication));
  profile.setValue(QString::fromLatin1(kTextSizeKey), size);
  m_view->TextSizeChanged();
  keepLeastLines();
}

void CMainFrame::applyProfileTextSize() {
  const QSettings profile(QString::fromLatin1(kProfileMaker),
                          QString::fromLatin1(kProfileApplication));
  bool ok = false;
  const int size = profile.value(QString::fromLatin1(kTextSizeKey)).toInt(&ok);
  // Only a size chosen with Ctrl+plus or Ctrl+minus is kept there; config.txt gives the rest.
  if (ok) {
    m_session.settings().font_size = std::clamp(size, kSmallestTextSize, kLargestTextSize);
  }
}

void CMainFrame::resetBar() {
  m_gaugeBar->ShowClock(0);
  m_gaugeBar->ShowErrorCount(0);
  m_gaugeBar->SetProgress(0);
  m_gaugeBar->SetSpeed(0);
  m_gaugeBar->SetAccuracy(0);
  m_gaugeBar->ClearFigures();
}

bool CMainFrame::OnNewDocument() {
  if (!m_runWizard()) {
    // The exercise on screen goes on; the clock, stopped while the wizard was open, shows
    // its time again at once.
    if (m_session.running()) {
      m_view->OnTimer();
    }
    return false;
  }
  ShowNewExercise();
  return true;
}

void CMainFrame::keepLeastLines() {
  const int lineHeight = std::max(m_view->layout().lineHeight, 1);
  const int frame = 2 * m_view->frameWidth();
  const int scrollBar = m_view->horizontalScrollBar()->sizeHint().height();
  // However small the screen, the view shows its least lines with half a line above them:
  // the keyboard guide gives up its size first.
  m_view->setMinimumHeight(CPellimoreView::kLeastLines * lineHeight + lineHeight / 2 + frame +
                           scrollBar);
  // However far the guide comes down, its title beside it shows whole, where the screen
  // has the room for that as well as for the lines.
  m_guide->setMinimumHeight(0);
  const int least = m_guide->minimumSizeHint().height();
  const int withTitle = std::max(least, DockTitleLengthBeside(*m_guideBar));
  layout()->invalidate();
  if (minimumSizeHint().height() + withTitle - least <= RoomOnScreen(*this).height()) {
    m_guide->setMinimumHeight(withTitle);
  }
}

void CMainFrame::ShowNewExercise() {
  const bool practice = m_session.exerciseKind() != pellimore::ExerciseKind::kFile;
  m_practiceBar->setVisible(practice);
  if (practice) {
    m_practicePanel->Refresh(false);
  }
  m_endNote->hide();
  m_gaugeBar->SetStopEnabled(true);
  m_guide->SetKeyboard(m_session.guideKeyboard());
  m_guide->SetTints(m_session.guideTints());
  m_view->LayoutExercise();
  keepLeastLines();
  m_guide->ShowNext(pellimore::ExpectedNext(m_session.exercise()));
  SetExerciseTitle(m_session.exerciseTitle());
  resetBar();
  if (m_session.exerciseKind() == pellimore::ExerciseKind::kTimedTest) {
    m_gaugeBar->ShowClock(static_cast<int>(m_session.TestTimeLeft() / 1000));
  }
  m_view->setFocus();
}

void CMainFrame::OnStop() {
  if (m_session.Stop()) {
    m_view->ShowEnded();
    OpenEndSheet();
  }
}

void CMainFrame::OpenEndSheet() {
  // A practice round or a test ends on the practice bar, the next a key away.
  if (m_session.exerciseKind() != pellimore::ExerciseKind::kFile) {
    ShowRoundEnded();
    return;
  }
  m_gaugeBar->SetStopEnabled(false);
  const std::string ended = m_session.exercisePath();
  m_runEndSheet(m_session.exercise());
  // A practice started from the end sheet is running already; a window that closes goes.
  if (m_closing || m_session.exercisePath() != ended || !m_session.exercise().finished()) {
    return;
  }
  // Queued: the end sheet has only just returned from its own loop.
  QTimer::singleShot(0, this, &CMainFrame::leadOn);
}

void CMainFrame::leadOn() {
  if (m_closing || !isVisible() || m_session.choice() != nullptr) {
    return;
  }
  if (!OnNewDocument()) {
    m_endNote->show();
  }
}

void CMainFrame::SetExerciseTitle(const std::string& text) {
  // "[*]" would be taken as the place of the modified mark; doubled, it shows as written.
  QString title = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  m_closing = true;
  OnStop();
  event->accept();
}

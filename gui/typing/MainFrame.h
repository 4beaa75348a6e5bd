#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "gui/pictures/DigitPictures.h"
#include "gui/typing/PellimoreDoc.h"

class CGaugeBar;
class CKeyboardGuide;
class CPellimoreView;
class CPracticePanel;
class QAction;
class QDockWidget;
class QLabel;

namespace pellimore {
class Session;
}

// The main window: the typing view, with the keyboard guide and the gauge bar docked below
// it. Its title names the exercise being typed. It has no menu bar; Ctrl+N asks for a new
// exercise, F9 hides and shows the keyboard guide, and Ctrl+Q quits.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the start wizard, modal: true when it started an exercise in the session, false
  // when it was cancelled.
  using WizardRunner = std::function<bool()>;
  // Runs the end sheet for the finished exercise, modal.
  using EndSheetRunner = std::function<void(const pellimore::CTypingExercise&)>;

  explicit CMainFrame(pellimore::Session& session, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Replaces the real start wizard or end sheet (tests drive the window without them).
  void SetWizardRunner(WizardRunner runner) { m_runWizard = std::move(runner); }
  void SetEndSheetRunner(EndSheetRunner runner) { m_runEndSheet = std::move(runner); }

  // Runs the start wizard. After "Start" the session holds a fresh exercise; the view is
  // laid out for it, the title names it and the bar starts over: true. After Cancel nothing
  // changes and a running exercise goes on where it was: false.
  bool OnNewDocument();

  // Shows the session's fresh exercise: the view laid out for it, the title naming it and
  // the bar starting over.
  void ShowNewExercise();

  // Ends a running exercise and opens the end sheet; does nothing before the first
  // character or after the end (Session::Stop).
  void OnStop();

  // Opens the end sheet of the finished exercise: after the key that ended it (queued from
  // the view), or after Stop. Closing it leads on: to the start wizard with the next
  // exercise of the course selected, and when that is cancelled too, to a window that says
  // how to go on. Not while the window closes.
  void OpenEndSheet();

  // The line that says how to go on once the exercise has ended; hidden while one runs.
  QLabel& endNote() { return *m_endNote; }

  // Makes the exercise's text `tenths` of a point larger (or smaller), within limits, and
  // keeps the size in the profile for the next start.
  void ChangeTextSize(int tenths);

  // The title "name - Pellimore", name being the file name of `path` without its extension.
  void SetExerciseTitle(const std::string& text);

  CPellimoreDoc& document() { return m_document; }
  CPellimoreView& view() { return *m_view; }
  CGaugeBar& gaugeBar() { return *m_gaugeBar; }
  CKeyboardGuide& keyboardGuide() { return *m_guide; }
  QDockWidget& keyboardGuideBar() { return *m_guideBar; }
  QAction& keyboardGuideAction() { return *m_guideAction; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createGaugeBar();
  void createKeyboardGuide();
  void createView();
  void createPracticePanel();
  // The round or test is over: its result shows above the text, and Enter starts the next.
  void ShowRoundEnded();
  void StartNextRound();
  void createActions();
  void applyProfileTextSize();
  void resetBar();
  // The view keeps room for its least number of lines at the present text size.
  void keepLeastLines();
  // After the end sheet: the wizard, or the note on how to go on.
  void leadOn();
  // A floating bar moved beside the window, where it covers none of it.
  void placeFloatingBar(QDockWidget& bar);
  // The window made wider by what a bar at a side takes from the view.
  void keepTheViewsWidth();
  void showFigures();
  void showSpeedFigure(int seconds);

  pellimore::Session& m_session;
  CPellimoreDoc m_document;
  CDigitPictures m_digitPictures;
  CGaugeBar* m_gaugeBar = nullptr;
  CPellimoreView* m_view = nullptr;
  CPracticePanel* m_practicePanel = nullptr;
  QDockWidget* m_practiceBar = nullptr;
  QDockWidget* m_guideBar = nullptr;
  CKeyboardGuide* m_guide = nullptr;
  QLabel* m_endNote = nullptr;
  bool m_closing = false;
  QAction* m_newAction = nullptr;
  QAction* m_guideAction = nullptr;
  QAction* m_quitAction = nullptr;
  WizardRunner m_runWizard;
  EndSheetRunner m_runEndSheet;
};

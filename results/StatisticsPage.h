#pragma once

#include <QWizardPage>
#include <string>

class CPellimoreApp;
class QPlainTextEdit;
class QPushButton;

namespace pellimore {
class CTypingExercise;
}

// The end sheet's one page: thanks, the summary of the finished exercise, and the two
// buttons that write the HTML report and the remedial course. Both can be used any
// number of times.
class CStatisticsPage : public QWizardPage {
  Q_OBJECT

 public:
  CStatisticsPage(CPellimoreApp& app, pellimore::CTypingExercise& exercise);
  ~CStatisticsPage() override;

  // Each time the page is shown: the summary computed afresh.
  void initializePage() override;

  // "Make Report...": asks where, writes the report and opens it in the user's viewer.
  void OnMakeReport();
  // "Build Exercise course...": asks where, writes the course and, when a companion is
  // known, offers to hand it over.
  void OnBuildCourse();

  QPlainTextEdit* summaryBox() const { return m_summaryBox; }
  QPushButton* reportButton() const { return m_reportButton; }
  QPushButton* courseButton() const { return m_courseButton; }

  std::string m_summary;  // Windows-1252 bytes, as FormatSummary gives them

 private:
  void buildControls();
  // Asks for a file to save; empty when the user cancelled.
  std::string askForSavePath(const std::string& offered, const QString& suffix,
                             const QStringList& filters);

  CPellimoreApp& m_app;
  pellimore::CTypingExercise& m_exercise;
  QPlainTextEdit* m_summaryBox = nullptr;
  QPushButton* m_reportButton = nullptr;
  QPushButton* m_courseButton = nullptr;
};

#pragma once

#include <QWizardPage>
#include <string>

class QLabel;
class QTextBrowser;
class QPlainTextEdit;
class QPushButton;
class QSpacerItem;

namespace pellimore {
class Session;
class SessionHost;
}  // namespace pellimore

// The end sheet's one page: thanks, the summary of the session's finished exercise, and
// the two buttons that run the session's end actions, the HTML report and the remedial
// course, and the Progress page of the history. All can be used any number of times.
class CStatisticsPage : public QWizardPage {
  Q_OBJECT

 public:
  CStatisticsPage(pellimore::Session& session, pellimore::SessionHost& host);
  ~CStatisticsPage() override;

  // Each time the page is shown: the summary computed afresh.
  void initializePage() override;

  // "Make Report..." (Session::MakeReport).
  void OnMakeReport();
  // "Build Exercise course..." (Session::BuildCourse).
  void OnBuildCourse();
  // "Progress...": the Progress page, read from the session's history. Its "Practise weak
  // keys" starts the practice in the session and emits practiceStarted.
  void OnProgress();

  QPlainTextEdit* summaryBox() const { return m_summaryBox; }
  QPushButton* reportButton() const { return m_reportButton; }
  QPushButton* courseButton() const { return m_courseButton; }
  QPushButton* progressButton() const { return m_progressButton; }
  // What became of the report or the course made last: where it went, or why not.
  QLabel* noteLabel() const { return m_note; }
  // The sentence that leads the page ("42 words per minute, 96 % accurate: your best on
  // this exercise"), and the text typed with every wrong character marked.
  QLabel* verdictLabel() const { return m_verdict; }
  QTextBrowser* typedTextBox() const { return m_typedText; }

  // Where the errors were (the error keyboard), shown in the place of the keyboard picture
  // down the left edge: beside the summary it fills the page's height, so the sheet needs
  // no more width than a 1024-pixel screen has. The page takes ownership.
  void SetErrorKeyboard(QWidget* errors);

 signals:
  // The session holds a fresh practice exercise: the end sheet is to close for it.
  void practiceStarted();
  // The summary's figures, one sentence each, as a screen reader is to read them.
  void figuresChanged(const QString& spoken);

 public:
  std::string m_summary;  // Windows-1252 bytes, as FormatSummary gives them

 private:
  void buildControls();
  void showVerdict();
  void showTypedText();
  void showNote(const std::string& note);

  pellimore::Session& m_session;
  pellimore::SessionHost& m_host;
  QPlainTextEdit* m_summaryBox = nullptr;
  QPushButton* m_reportButton = nullptr;
  QPushButton* m_courseButton = nullptr;
  QPushButton* m_progressButton = nullptr;
  QLabel* m_note = nullptr;
  QLabel* m_verdict = nullptr;
  QTextBrowser* m_typedText = nullptr;
  QLabel* m_picture = nullptr;  // until an error keyboard takes its place
  QSpacerItem* m_buttonsIndent = nullptr;
};

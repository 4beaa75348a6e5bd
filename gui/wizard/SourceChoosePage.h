#pragma once

#include <QWizardPage>
#include <cstdint>
#include <string>
#include <vector>

class CTypeSheet;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace pellimore {
class ChoiceModel;
class Session;
}  // namespace pellimore

// The start wizard's one page: it shows the session's choice (the exercises of the
// exercises folder, the description and counts of the selected one or why it cannot be
// read, and the keyboard layouts) and hands the user's picks to it. "Start" starts the
// chosen exercise in the session.
class CSourceChoosePage : public QWizardPage {
  Q_OBJECT

 public:
  CSourceChoosePage(pellimore::Session& session, CTypeSheet& sheet);
  ~CSourceChoosePage() override;

  // Each time the page is shown: the layouts afresh, with the choice's layout picked.
  void initializePage() override;
  // "Start" is offered once a readable exercise is selected.
  bool isComplete() const override;
  // "Start" pressed: the session starts the chosen exercise with the picked layout. An
  // exercise that cannot be loaded says why and the wizard stays open.
  bool validatePage() override;

  // Brings the selected exercise into the list's view, in its middle where it can.
  void ShowSelection();

  QListWidget* exerciseList() const { return m_exerciseList; }
  QPlainTextEdit* descriptionBox() const { return m_descriptionBox; }
  QLineEdit* linesBox() const { return m_linesBox; }
  QLineEdit* wordsBox() const { return m_wordsBox; }
  QLineEdit* charactersBox() const { return m_charactersBox; }
  QComboBox* layoutBox() const { return m_layoutBox; }
  // The keyboard picture down the left edge: it only decorates.
  QLabel* picture() const { return m_picture; }
  QComboBox* profileBox() const { return m_profileBox; }
  QComboBox* languageBox() const { return m_languageBox; }

  CTypeSheet* m_pSheet;
  std::string m_description;  // Windows-1252 bytes, as the file holds them
  std::int32_t m_characters = 0;
  std::int32_t m_lines = 0;
  std::int32_t m_words = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnSelchangeExerciseList();
  void buildControls();
  void fillExerciseList();
  // The list again after the choice listed another course, with its selection and fields.
  void refillExerciseList();
  // The languages the course can be in, with the choice's picked.
  void showLanguage();
  // Shows the selected exercise's description (or why it cannot be read) and the three
  // counts in their controls, and offers "Start" as the choice allows.
  void showFields();
  // Gives the selected entry of the list the description a screen reader says with it.
  void describeSelectedEntry();
  // Tells a screen reader which entry of the list is current, as the list takes the focus.
  void announceCurrentEntry();
  // The open choice; null once the wizard has started or cancelled it.
  pellimore::ChoiceModel* choice() const;

  pellimore::Session& m_session;
  bool m_startAllowed = false;

  QListWidget* m_exerciseList = nullptr;
  QPlainTextEdit* m_descriptionBox = nullptr;
  QLineEdit* m_linesBox = nullptr;
  QLineEdit* m_wordsBox = nullptr;
  QLineEdit* m_charactersBox = nullptr;
  QComboBox* m_profileBox = nullptr;
  QComboBox* m_layoutBox = nullptr;
  QLabel* m_picture = nullptr;
  QComboBox* m_languageBox = nullptr;
};

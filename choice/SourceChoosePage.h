#pragma once

#include <QWizardPage>
#include <cstdint>
#include <string>
#include <vector>

#include "choice/ExerciseLibrary.h"

class CPellimoreApp;
class CTypeSheet;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The start wizard's one page: the exercises of the exercises folder, the description and
// counts of the selected one, and the keyboard layouts. The exercise name and path are
// handed on at each selection; the layout only when the user presses "Start".
class CSourceChoosePage : public QWizardPage {
  Q_OBJECT

 public:
  CSourceChoosePage(CPellimoreApp& app, CTypeSheet& sheet);
  ~CSourceChoosePage() override;

  // Each time the page is shown: the layouts afresh, with the first one chosen.
  void initializePage() override;
  // "Start" is offered once a readable exercise is selected.
  bool isComplete() const override;
  // "Start" pressed: the chosen layout becomes the current one.
  bool validatePage() override;

  QListWidget* exerciseList() const { return m_exerciseList; }
  QPlainTextEdit* descriptionBox() const { return m_descriptionBox; }
  QLineEdit* linesBox() const { return m_linesBox; }
  QLineEdit* wordsBox() const { return m_wordsBox; }
  QLineEdit* charactersBox() const { return m_charactersBox; }
  QComboBox* layoutBox() const { return m_layoutBox; }

  CTypeSheet* m_pSheet;
  std::string m_description;  // Windows-1252 bytes, as the file holds them
  std::int32_t m_characters = 0;
  std::int32_t m_lines = 0;
  std::int32_t m_words = 0;

 private:
  void OnSelchangeExerciseList();
  void buildControls();
  void fillExerciseList();
  // Shows the description and the three counts in their controls.
  void showFields();

  CPellimoreApp& m_app;
  std::vector<pellimore::ExerciseEntry> m_exercises;
  QString m_unreadableReason;  // why the selected exercise cannot be read, if it cannot
  bool m_haveExercise = false;
  int m_chosenRow = -1;  // the list entry chosen last

  QListWidget* m_exerciseList = nullptr;
  QPlainTextEdit* m_descriptionBox = nullptr;
  QLineEdit* m_linesBox = nullptr;
  QLineEdit* m_wordsBox = nullptr;
  QLineEdit* m_charactersBox = nullptr;
  QComboBox* m_layoutBox = nullptr;
};

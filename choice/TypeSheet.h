#pragma once

#include <QWizard>
#include <string>

class CPellimoreApp;
class CSourceChoosePage;

// The start wizard: one page on which the user picks an exercise and a keyboard layout.
// exec() returns QDialog::Accepted when "Start" was pressed; m_exercisePath then names the
// chosen file and the chosen layout is the current one. Cancel changes no layout.
class CTypeSheet : public QWizard {
  Q_OBJECT

 public:
  explicit CTypeSheet(CPellimoreApp& app, QWidget* parent = nullptr);
  ~CTypeSheet() override;

  CSourceChoosePage* page() const { return m_page; }

  std::string m_exercisePath;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showStartWhenReady();

  CSourceChoosePage* m_page;
};

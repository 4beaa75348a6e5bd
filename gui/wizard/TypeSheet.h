#pragma once

#include <QWizard>
#include <string>

class CSourceChoosePage;

namespace pellimore {
class Session;
}

// The start wizard: one page on which the user picks an exercise and a keyboard layout.
// It opens a choice in the session as it is made; exec() returns QDialog::Accepted when
// "Start" has started the chosen exercise in the session, and anything else (Cancel,
// Escape, the close box) cancels the choice.
class CTypeSheet : public QWizard {
  Q_OBJECT

 public:
  explicit CTypeSheet(pellimore::Session& session, QWidget* parent = nullptr);
  ~CTypeSheet() override;

  CSourceChoosePage* page() const { return m_page; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showStartWhenReady();

  pellimore::Session& m_session;
  CSourceChoosePage* m_page;
};

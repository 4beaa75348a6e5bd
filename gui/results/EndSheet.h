#pragma once

#include <QWizard>

#include "gui/results/EndSheetHost.h"

class CStatisticsPage;

namespace pellimore {
class Session;
}

// The end sheet: one page with the summary of the session's finished exercise, the report
// and the course buttons, and "Close" as its only way forward. Keys struck while the
// session still drops them (Session::EndKeysAccepted) press nothing.
class CEndSheet : public QWizard {
  Q_OBJECT

 public:
  explicit CEndSheet(pellimore::Session& session, QWidget* parent = nullptr);
  ~CEndSheet() override;

  CStatisticsPage* page() const { return m_page; }
  // Where the errors were, on the page in the place of its keyboard picture; the sheet
  // takes ownership.
  void SetErrorKeyboard(QWidget* errors);
  // True once the Progress page started a practice exercise, which closed the sheet.
  bool practiceStarted() const { return m_practiceStarted; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  pellimore::Session& m_session;
  CEndSheetHost m_host;
  CStatisticsPage* m_page;
  bool m_practiceStarted = false;
};

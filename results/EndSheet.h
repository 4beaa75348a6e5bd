#pragma once

#include <QWizard>

class CPellimoreApp;
class CStatisticsPage;

namespace pellimore {
class CTypingExercise;
}

// The end sheet: one page with the summary of the finished exercise, the report and the
// course buttons, and "Close" as its only way forward. The exercise is only read.
class CEndSheet : public QWizard {
  Q_OBJECT

 public:
  CEndSheet(CPellimoreApp& app, pellimore::CTypingExercise& exercise, QWidget* parent = nullptr);
  ~CEndSheet() override;

  CStatisticsPage* page() const { return m_page; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CStatisticsPage* m_page;
};

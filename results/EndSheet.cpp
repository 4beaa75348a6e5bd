#include "results/EndSheet.h"
#include "results/EndSheetTexts.h"

#include <QPushButton>

#include "results/StatisticsPage.h"

namespace {}  // namespace

CEndSheet::CEndSheet(CPellimoreApp& app, pellimore::CTypingExercise& exercise, QWidget* parent)
    : QWizard(parent), m_page(new CStatisticsPage(app, exercise)) {
  setWizardStyle(QWizard::ClassicStyle);
  setWindowTitle(QString::fromLatin1(pellimore::kEndSheetTitle));
  // "Make Report..." is the page's default button, so the finishing button must not be.
  setOption(QWizard::NoDefaultButton);
  // One page: Back stays there but disabled, there is no Next, and "Close" ends the sheet.
  setButtonLayout(
      {QWizard::Stretch, QWizard::BackButton, QWizard::FinishButton, QWizard::CancelButton});
  setButtonText(QWizard::FinishButton, QString::fromLatin1(pellimore::kCloseText));
  addPage(m_page);
}

void CEndSheet::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  // The wizard lays out its page only when it is first shown; from then on it is never
  // smaller than the page needs.
  setMinimumSize(sizeHint());
  resize(minimumSize());
  // The wizard gives the focus to its finishing button when it shows the page; the page's
  // default button takes it back, so that Enter makes the report.
  m_page->reportButton()->setFocus();
}

CEndSheet::~CEndSheet() = default;

#include "choice/TypeSheet.h"

#include <QAbstractButton>

#include "choice/SourceChoosePage.h"
#include "res/AppIcon.h"

namespace {
const char* const kWizardTitle = "Choose source exercise";
const char* const kStartText = "Start";
}  // namespace

CTypeSheet::CTypeSheet(CPellimoreApp& app, QWidget* parent)
    : QWizard(parent), m_page(new CSourceChoosePage(app, *this)) {
  setWizardStyle(QWizard::ClassicStyle);
  setWindowTitle(QString::fromLatin1(kWizardTitle));
  setWindowIcon(AppIcon());
  setOption(QWizard::NoBackButtonOnStartPage);
  // The only ways out are "Start", offered once an exercise is chosen, and Cancel.
  setButtonLayout({QWizard::Stretch, QWizard::FinishButton, QWizard::CancelButton});
  setButtonText(QWizard::FinishButton, QString::fromLatin1(kStartText));
  addPage(m_page);
  // Qt shows a disabled finish button on an incomplete last page; this wizard shows none
  // until there is something to start. This runs after the wizard's own button update.
  connect(m_page, &QWizardPage::completeChanged, this, &CTypeSheet::showStartWhenReady);
}

void CTypeSheet::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  // The wizard lays out its page only when it is first shown; from then on it is never
  // smaller than the page needs.
  setMinimumSize(sizeHint());
  resize(minimumSize());
  showStartWhenReady();
}

void CTypeSheet::showStartWhenReady() {
  button(QWizard::FinishButton)->setVisible(m_page->isComplete());
}

CTypeSheet::~CTypeSheet() = default;

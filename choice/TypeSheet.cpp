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
}

CTypeSheet::~CTypeSheet() = default;

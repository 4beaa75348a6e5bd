#include "gui/wizard/TypeSheet.h"
#include "choice/ChoiceTexts.h"

#include <QAbstractButton>

#include <QLabel>

#include "gui/widgets/AboutBox.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/Translation.h"
#include "gui/wizard/SourceChoosePage.h"
#include "session/Session.h"

CTypeSheet::CTypeSheet(pellimore::Session& session, QWidget* parent)
    : QWizard(parent), m_session(session) {
  // The page shows the choice, so the choice is opened first.
  m_session.BeginChoice();
  m_page = new CSourceChoosePage(session, *this);
  setWizardStyle(QWizard::ClassicStyle);
  setWindowTitle(CoreText(pellimore::kChoiceTitle));
  AddAboutShortcut(*this);
  // Until an exercise is chosen Back and Next stand there disabled and only Cancel can be
  // used; from then on the buttons are "Start" and Cancel.
  setOption(QWizard::HaveNextButtonOnLastPage);
  setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton,
                   QWizard::FinishButton, QWizard::CancelButton});
  // Each button has its underlined letter; the texts stay as they read.
  setButtonText(QWizard::FinishButton, QStringLiteral("&") + CoreText(pellimore::kStartText));
  // TRANSLATORS: the wizard's button; its underlined letter differs from Start's, from
  // Qt's Back and Next and from those of the page's labels.
  setButtonText(QWizard::CancelButton, tr("&Cancel"));
  addPage(m_page);
  // Qt shows a disabled finish button on an incomplete last page and Back and Next beside a
  // finish button; this wizard shows one or the other. This runs after the wizard's own
  // button update.
  connect(m_page, &QWizardPage::completeChanged, this, &CTypeSheet::showStartWhenReady);
}

CTypeSheet::~CTypeSheet() {
  // A wizard that is never run to its end changes nothing.
  m_session.CancelChoice();
}

void CTypeSheet::done(int result) {
  if (result != QDialog::Accepted) {
    m_session.CancelChoice();
  }
  QWizard::done(result);
}

void CTypeSheet::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  // The wizard lays out its page only when it is first shown; from then on it is never
  // smaller than the page needs, or than the screen has room for.
  FitToRoom(*this, m_page->picture());
  CentreOnParent(*this);
  showStartWhenReady();
  // An exercise selected before the list had its size (the one named on the command line,
  // the next of the course) is scrolled to once the list has it.
  m_page->ShowSelection();
}

void CTypeSheet::showStartWhenReady() {
  const bool ready = m_page->isComplete();
  button(QWizard::FinishButton)->setVisible(ready);
  button(QWizard::BackButton)->setVisible(!ready);
  button(QWizard::NextButton)->setVisible(!ready);
}

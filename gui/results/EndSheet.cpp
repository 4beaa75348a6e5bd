#include "gui/results/EndSheet.h"
#include "results/EndSheetTexts.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include "gui/results/StatisticsPage.h"
#include "gui/widgets/AboutBox.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/Translation.h"
#include "session/Session.h"

CEndSheet::CEndSheet(pellimore::Session& session, QWidget* parent)
    : QWizard(parent),
      m_session(session),
      m_host(this),
      m_page(new CStatisticsPage(session, m_host)) {
  setWizardStyle(QWizard::ClassicStyle);
  setWindowTitle(CoreText(pellimore::kEndSheetTitle));
  AddAboutShortcut(*this);
  // "Make Report..." is the page's default button, so the finishing button must not be.
  setOption(QWizard::NoDefaultButton);
  // One page and one way out: "Close" (or Escape) ends the sheet; a disabled Back and a
  // Cancel that would do the same as Close would only ask which to press.
  setButtonLayout({QWizard::Stretch, QWizard::FinishButton});
  setButtonText(QWizard::FinishButton, QStringLiteral("&") + CoreText(pellimore::kCloseText));
  addPage(m_page);
  // The figures are the sheet's description, which a screen reader reads as it opens.
  connect(m_page, &CStatisticsPage::figuresChanged, this, &QWidget::setAccessibleDescription);
  connect(m_page, &CStatisticsPage::practiceStarted, this, [this] {
    m_practiceStarted = true;
    accept();
  });
  // Keys go to the focused button or box of the sheet; they are looked at before any of
  // them sees one.
  qApp->installEventFilter(this);
}

CEndSheet::~CEndSheet() {
  qApp->removeEventFilter(this);
}

bool CEndSheet::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      break;
    default:
      return QWizard::eventFilter(watched, event);
  }
  // A key struck just after the last character of the exercise was meant for the
  // exercise: it must not press "Make Report..." nor go into a file name.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget != nullptr && widget->window() == this && !m_session.EndKeysAccepted()) {
    return true;
  }
  return QWizard::eventFilter(watched, event);
}

void CEndSheet::SetErrorKeyboard(QWidget* errors) {
  m_page->SetErrorKeyboard(errors);
}

void CEndSheet::showEvent(QShowEvent* event) {
  QWizard::showEvent(event);
  // The wizard lays out its page only when it is first shown; from then on it is never
  // smaller than the page needs, or than the screen has room for.
  FitToRoom(*this);
  CentreOnParent(*this);
  // The wizard gives the focus to its finishing button when it shows the page; the page's
  // default button takes it back, so that Enter makes the report.
  m_page->reportButton()->setFocus();
}

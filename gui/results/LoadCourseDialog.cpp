#include "gui/results/LoadCourseDialog.h"
#include "results/EndSheetTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/Translation.h"

namespace {

constexpr int kTextWidth = 172, kTextHeight = 41;
constexpr int kButtonWidth = 50, kButtonHeight = 14;
// A window manager's title font may be larger and bolder than the dialog's by this much, and
// its buttons take this much of the title bar.
constexpr int kTitlePercent = 130, kTitleButtons = 60;

QString QuestionAsRichText() {
  QString text = CoreText(pellimore::kLoadCourseQuestion).toHtmlEscaped();
  text.replace(QStringLiteral("&amp;F"), QStringLiteral("<u>F</u>"));
  text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return text;
}

}  // namespace

CLoadCourseDialog::CLoadCourseDialog(QWidget* parent)
    : QDialog(parent),
      // TRANSLATORS: the answers to whether the course goes to the companion now.
      m_yes(new QPushButton(tr("&Yes"))),
      m_no(new QPushButton(tr("&No"))) {
  setWindowTitle(CoreText(pellimore::kLoadCourseCaption));
  const DialogUnits units(font());

  auto* question = new QLabel(QuestionAsRichText());
  question->setTextFormat(Qt::RichText);
  question->setWordWrap(true);
  question->setMinimumSize(units.size(kTextWidth, kTextHeight));

  // Both of the template's size, or as wide as the longer word of a translation needs.
  QSize buttonSize = units.size(kButtonWidth, kButtonHeight);
  for (QPushButton* button : {m_no, m_yes}) {
    buttonSize = ButtonSizeForText(*button, buttonSize);
  }
  for (QPushButton* button : {m_no, m_yes}) {
    button->setFixedSize(buttonSize);
  }
  m_yes->setDefault(true);
  connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_no);
  buttons->addStretch();
  buttons->addWidget(m_yes);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addLayout(buttons);
  m_yes->setFocus();

  // A question, not a window to work in: its size is fixed, so the window manager offers no
  // maximise button, and it is wide enough for the window manager to show its whole title
  // beside its own buttons.
  const int titleWidth = fontMetrics().horizontalAdvance(windowTitle());
  question->setMinimumWidth(std::max(question->minimumWidth(),
                                     titleWidth * kTitlePercent / 100 + units.x(kTitleButtons)));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

CLoadCourseDialog::~CLoadCourseDialog() = default;

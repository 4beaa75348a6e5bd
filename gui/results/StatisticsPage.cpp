#include "gui/results/StatisticsPage.h"
#include "results/EndSheetTexts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "gui/progress/ProgressPage.h"
#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/PicturePage.h"
#include "gui/widgets/QtDrawingSurface.h"
#include "gui/widgets/Translation.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "results/MarkedText.h"
#include "session/Session.h"

namespace {

// Sizes in dialog units.
constexpr int kPageWidth = 374, kPageHeight = 215;
constexpr int kPictureGap = 8;
// Between the buttons under the summary: narrow enough that the sheet with the error
// keyboard fits a small screen.
constexpr int kButtonGap = 6;
constexpr int kErrorKeyboardWidth = 260;
constexpr int kTextWidth = 199;
constexpr int kSummaryWidth = 202, kSummaryHeight = 105;
// The text typed shows a few lines and scrolls.
constexpr int kTypedTextHeight = 44;
constexpr int kButtonsIndent = 16;
constexpr int kReportButtonWidth = 58, kCourseButtonWidth = 86, kButtonHeight = 14;
// The labels of the summary end before this tab stop, so the figures line up after them.
constexpr int kSummaryTabStop = 90;
// The least room between a label of the summary and its figure.
constexpr int kLabelGap = 4;

QLabel* MakeText(const char* text, const DialogUnits& units) {
  auto* label = new QLabel(CoreText(text));
  label->setWordWrap(true);
  label->setFixedWidth(units.x(kTextWidth));
  return label;
}

}  // namespace

CStatisticsPage::CStatisticsPage(pellimore::Session& session, pellimore::SessionHost& host)
    : m_session(session), m_host(host) {
  buildControls();
  connect(m_reportButton, &QPushButton::clicked, this, &CStatisticsPage::OnMakeReport);
  connect(m_courseButton, &QPushButton::clicked, this, &CStatisticsPage::OnBuildCourse);
  connect(m_progressButton, &QPushButton::clicked, this, &CStatisticsPage::OnProgress);
}

CStatisticsPage::~CStatisticsPage() = default;

void CStatisticsPage::buildControls() {
  const DialogUnits units(font());

  m_summaryBox = new QPlainTextEdit;
  m_summaryBox->setObjectName(QStringLiteral("summary"));
  m_summaryBox->setReadOnly(true);
  m_summaryBox->setAccessibleName(tr("Summary"));
  m_summaryBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_summaryBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_summaryBox->setFixedSize(units.size(kSummaryWidth, kSummaryHeight));
  // A caret that the arrow keys move, line by line, so that a screen reader reads each
  // figure as the learner walks through them.
  m_summaryBox->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

  m_reportButton = new QPushButton(tr("&Make Report..."));
  m_reportButton->setFixedSize(
      ButtonSizeForText(*m_reportButton, units.size(kReportButtonWidth, kButtonHeight)));
  m_courseButton = new QPushButton(tr("Build &Exercise course..."));
  // However little room the sheet has, neither is squeezed below its words.
  m_courseButton->setMinimumSize(
      ButtonSizeForText(*m_courseButton, units.size(kCourseButtonWidth, kButtonHeight)));
  m_progressButton = new QPushButton(tr("&Progress..."));
  m_progressButton->setMinimumSize(
      ButtonSizeForText(*m_progressButton, units.size(kReportButtonWidth, kButtonHeight)));

  auto* buttons = new QHBoxLayout;
  // Under the texts, set in a little; beside the error keyboard the room goes to the keyboard.
  m_buttonsIndent = new QSpacerItem(units.x(kButtonsIndent), 0, QSizePolicy::Fixed);
  buttons->addSpacerItem(m_buttonsIndent);
  buttons->addWidget(m_reportButton);
  buttons->addSpacing(units.x(kButtonGap));
  buttons->addWidget(m_courseButton);
  buttons->addSpacing(units.x(kButtonGap));
  buttons->addWidget(m_progressButton);
  buttons->addStretch();

  m_verdict = new QLabel;
  m_verdict->setObjectName(QStringLiteral("verdict"));
  m_verdict->setWordWrap(true);
  QFont bold = m_verdict->font();
  bold.setBold(true);
  m_verdict->setFont(bold);
  m_verdict->setMaximumWidth(units.x(kSummaryWidth));

  m_typedText = new QTextBrowser;
  m_typedText->setObjectName(QStringLiteral("typedText"));
  m_typedText->setAccessibleName(tr("Your text, with the errors marked"));
  m_typedText->setFixedSize(units.size(kSummaryWidth, kTypedTextHeight));
  m_typedText->setLineWrapMode(QTextEdit::NoWrap);

  m_note = new QLabel;
  m_note->setObjectName(QStringLiteral("note"));
  m_note->setWordWrap(true);
  m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_note->setAccessibleName(tr("Note"));
  m_note->setMaximumWidth(units.x(kSummaryWidth));
  m_note->hide();

  auto* right = new QVBoxLayout;
  right->addSpacing(units.y(10));
  right->addWidget(m_verdict);
  right->addWidget(MakeText(pellimore::kReportIntroduction, units));
  right->addWidget(MakeText(pellimore::kCourseIntroduction, units));
  right->addWidget(MakeText(pellimore::kThanksText, units));
  right->addWidget(m_summaryBox);
  right->addLayout(buttons);
  right->addWidget(m_typedText);
  right->addWidget(m_note);
  right->addStretch();

  m_picture = LayOutBesideKeyboardPicture(*this, kPageWidth, kPageHeight, kPictureGap, right);
  // The figures first, then the buttons under them, in the order they stand.
  setTabOrder(m_summaryBox, m_reportButton);
  setTabOrder(m_reportButton, m_courseButton);
  setTabOrder(m_courseButton, m_progressButton);
}

void CStatisticsPage::SetErrorKeyboard(QWidget* errors) {
  if (m_picture == nullptr) {
    return;
  }
  // The keyboard picture only decorates; a second keyboard beside the one that shows where
  // the errors were would cost the width a small screen does not have.
  QWidget* sheet = m_picture->parentWidget();
  delete sheet->layout()->replaceWidget(m_picture, errors);
  errors->setParent(sheet);
  // Its edges are the page's, and it is no wider than leaves the sheet room on a 1024-pixel
  // screen, its keys drawn smaller to fit (never smaller than it can draw them); the buttons
  // under the summary give up their indent for it.
  if (QLayout* inside = errors->layout()) {
    inside->setContentsMargins(0, 0, 0, 0);
  }
  const DialogUnits units(font());
  errors->setMaximumWidth(
      std::max(units.x(kErrorKeyboardWidth), errors->minimumSizeHint().width()));
  errors->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  m_buttonsIndent->changeSize(0, 0);
  delete m_picture;
  m_picture = nullptr;
}

void CStatisticsPage::showVerdict() {
  const pellimore::ExerciseFigures figures = m_session.figures();
  // The earlier goes at this exercise: the history holds this one too, as its newest.
  std::optional<double> earlierBest;
  std::vector<double> speeds;
  pellimore::Status why = pellimore::Status::Ok();
  if (pellimore::HistoryStore* store = m_session.history().Store(why); store != nullptr) {
    store->ForEachPoint(m_session.currentExercise(),
                        [&speeds](const pellimore::ProgressPoint& point) {
                          speeds.push_back(point.wordsPerMinute);
                        });
  }
  if (!speeds.empty()) {
    speeds.pop_back();
  }
  for (const double speed : speeds) {
    earlierBest = std::max(earlierBest.value_or(speed), speed);
  }
  const std::string line = pellimore::VerdictLine(figures.wordsPerMinute, figures.accuracy,
                                                  earlierBest, m_session.history().enabled());
  m_verdict->setText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void CStatisticsPage::showTypedText() {
  const pellimore::CSettings& settings = m_session.settings();
  const auto colour = [](pellimore::Colour c) { return QtDrawingSurface::ToQColor(c).name(); };
  QString html =
      QStringLiteral("<pre style=\"background-color:%1\">").arg(colour(settings.col_bgnd));
  for (const std::vector<pellimore::MarkedRun>& line :
       pellimore::MarkTypedText(m_session.exercise())) {
    for (const pellimore::MarkedRun& run : line) {
      QString text = QString::fromStdString(pellimore::Cp1252ToUtf8(run.text)).toHtmlEscaped();
      switch (run.mark) {
        case pellimore::Mark::kRight:
          html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                      .arg(colour(settings.col_good), text);
          break;
        case pellimore::Mark::kWrong:
          // As the typing view shows it: a wrong space is a mark of its own.
          text.replace(QLatin1Char(' '), QLatin1Char('_'));
          html +=
              QStringLiteral(
                  "<span style=\"color:%1; font-weight:bold; text-decoration:underline\">%2</span>")
                  .arg(colour(settings.col_bad), text);
          break;
        case pellimore::Mark::kUntyped:
          html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                      .arg(colour(settings.col_srce), text);
          break;
      }
    }
    html += QLatin1Char('\n');
  }
  html += QStringLiteral("</pre>");
  m_typedText->setHtml(html);
}

void CStatisticsPage::initializePage() {
  // Set once the page is inside the sheet, so that the sheet takes it as its default.
  m_reportButton->setDefault(true);
  showVerdict();
  showTypedText();
  m_summary = m_session.summary();
  QString text = QString::fromStdString(pellimore::Cp1252ToUtf8(m_summary));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The tab stop stands past the longest label, which in some languages runs past its place.
  const DialogUnits units(m_summaryBox->font());
  const QFontMetrics metrics(m_summaryBox->font());
  int tabStop = units.x(kSummaryTabStop);
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (const qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0) {
      tabStop = std::max(tabStop, metrics.horizontalAdvance(line.left(tab)) + units.x(kLabelGap));
    }
  }
  m_summaryBox->setTabStopDistance(tabStop);
  m_summaryBox->setPlainText(text);
  // Read by a screen reader as the sheet opens, after its title: each figure a sentence.
  QString spoken;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    spoken += line.simplified() + QStringLiteral(". ");
  }
  m_summaryBox->setAccessibleDescription(spoken.trimmed());
  emit figuresChanged(spoken.trimmed());
}

void CStatisticsPage::OnMakeReport() {
  showNote(m_session.MakeReport(m_host).note);
}

void CStatisticsPage::OnBuildCourse() {
  showNote(m_session.BuildCourse(m_host).note);
}

void CStatisticsPage::showNote(const std::string& note) {
  // Cancelled: the note of the file made before stays.
  if (note.empty()) {
    return;
  }
  m_note->setText(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
  // The label tells a screen reader of its new text itself.
  m_note->show();
}

void CStatisticsPage::OnProgress() {
  pellimore::Status why = pellimore::Status::Ok();
  pellimore::HistoryStore* store = m_session.history().Store(why);
  const std::string& name = m_session.exerciseName();
  ProgressPage page(store, why, m_session.currentExercise(),
                    QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), this);
  // The user stays on the page, told what became of the course.
  connect(&page, &ProgressPage::buildCourseRequested, this, [this, &page] {
    page.ShowNote(QString::fromStdString(m_session.BuildCourseFromHistory(m_host).note));
  });
  connect(&page, &ProgressPage::exportRequested, this, [this, &page] {
    const pellimore::ActionOutcome exported = m_session.ExportHistory(m_host);
    if (exported.written) {
      page.ShowNote(QString::fromStdString(exported.note));
    } else if (!exported.path.empty()) {
      page.ShowNote(QString());
    }
  });
  connect(&page, &ProgressPage::practiseRequested, this, [this, &page] {
    if (pellimore::Status started = m_session.StartPractice(); !started) {
      pellimore::ShowMessageBox(pellimore::kAppTitle, started.reason());
      return;
    }
    page.accept();
    emit practiceStarted();
  });
  page.exec();
}

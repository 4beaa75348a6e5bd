#include "gui/typing/PracticePanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "session/Session.h"

namespace {

constexpr const char* kLockedColour = "#808080";
constexpr const char* kInPlayColour = "#b36b00";
constexpr const char* kMasteredColour = "#007a00";
constexpr const char* kFocusBackground = "#ffd75f";

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Percent(double share) {
  return QString::number(std::lround(share * 100.0)) + QStringLiteral(" %");
}

}  // namespace

CPracticePanel::CPracticePanel(pellimore::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("practicePanel"));
  m_letters = new QLabel(this);
  m_letters->setObjectName(QStringLiteral("practiceLetters"));
  m_letters->setTextFormat(Qt::RichText);
  QFont big = m_letters->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  m_letters->setFont(big);
  m_info = new QLabel(this);
  m_info->setObjectName(QStringLiteral("practiceInfo"));
  m_info->setWordWrap(true);
  m_next = new QPushButton(tr("&Next round"), this);
  m_next->setObjectName(QStringLiteral("nextRound"));
  m_figures = new QPushButton(tr("&Figures..."), this);
  m_figures->setObjectName(QStringLiteral("roundFigures"));
  connect(m_next, &QPushButton::clicked, this, &CPracticePanel::nextRequested);
  connect(m_figures, &QPushButton::clicked, this, &CPracticePanel::figuresRequested);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_info, 1);
  buttons->addWidget(m_next);
  buttons->addWidget(m_figures);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_letters);
  layout->addLayout(buttons);
}

void CPracticePanel::Refresh(bool ended) {
  const bool test = m_session.exerciseKind() == pellimore::ExerciseKind::kTimedTest;
  m_letters->setVisible(!test);
  if (!test) {
    m_letters->setText(lettersText());
  }
  m_info->setText(test ? testText(ended) : practiceText(ended));
  m_next->setText(test ? tr("&Next test") : tr("&Next round"));
  m_next->setVisible(ended);
  m_figures->setVisible(ended);
}

void CPracticePanel::FocusNext() {
  m_next->setDefault(true);
  m_next->setFocus();
}

void CPracticePanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && m_figures->isVisible()) {
    emit figuresRequested();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_next->isVisible()) {
    emit nextRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

QString CPracticePanel::lettersText() const {
  const pellimore::PracticeRun& practice = m_session.practice();
  const pellimore::PracticeState* state = practice.state();
  if (state == nullptr) {
    return {};
  }
  const int focus = practice.Focus();
  QString html;
  for (const unsigned char letter : state->letters()) {
    const pellimore::LetterStage stage = state->Stage(letter, practice.rules());
    const char* colour = stage == pellimore::LetterStage::kLocked     ? kLockedColour
                         : stage == pellimore::LetterStage::kMastered ? kMasteredColour
                                                                      : kInPlayColour;
    QString style = QStringLiteral("color:%1;").arg(QString::fromLatin1(colour));
    if (letter == focus) {
      style += QStringLiteral("background-color:%1;").arg(QString::fromLatin1(kFocusBackground));
    }
    html += QStringLiteral("<span style=\"%1\">&nbsp;%2&nbsp;</span>")
                .arg(style, FromUtf8(pellimore::LetterText(letter)).toHtmlEscaped());
  }
  return html;
}

QString CPracticePanel::practiceText(bool ended) const {
  const pellimore::PracticeRun& practice = m_session.practice();
  const pellimore::PracticeState* state = practice.state();
  if (state == nullptr) {
    return {};
  }
  if (ended && practice.lastRound()) {
    return FromUtf8(pellimore::RoundReportText(*practice.lastRound(), *state));
  }
  QString text;
  if (const int focus = practice.Focus(); focus >= 0) {
    const auto letter = static_cast<unsigned char>(focus);
    text = tr("Focus %1 (%2 of the target speed)")
               .arg(FromUtf8(pellimore::LetterText(letter)),
                    Percent(std::min(state->stats(letter).Confidence(practice.rules()), 9.99)));
    if (practice.pinned()) {
      text += tr(", pinned");
    }
  }
  if (const int next = state->NextLetter(); next >= 0) {
    text += QStringLiteral("   ") +
            tr("Next %1").arg(FromUtf8(pellimore::LetterText(static_cast<unsigned char>(next))));
  }
  text += QStringLiteral("   ") +
          tr("Target %1 wpm, %2 right")
              .arg(std::lround(practice.rules().targetCharactersPerMinute / 5.0))
              .arg(Percent(practice.rules().accuracyGate));
  return text;
}

QString CPracticePanel::testText(bool ended) const {
  const pellimore::PracticeRun& practice = m_session.practice();
  QString text = tr("Timed test");
  if (practice.test()) {
    text += QStringLiteral(": ") + FromUtf8(practice.test()->Label());
  }
  if (ended && practice.testOutcome()) {
    return text + QStringLiteral(". ") +
           FromUtf8(pellimore::TestOutcomeText(*practice.testOutcome()));
  }
  if (m_session.exercise().m_startTime == 0) {
    text += QStringLiteral(". ") + tr("The clock starts at your first key.");
  }
  return text;
}

/*
 * Shows how a practice or timed test stands, and lets the learner change the practice settings
 * between rounds. Refresh is the way in: it asks the session which kind of exercise runs, builds
 * the texts afresh from the session's PracticeRun, and shows the buttons and settings according to
 * whether the round has ended. The settings flow both ways: showSettings fills the boxes from the
 * PracticeRun with their signals blocked, and settingsChanged writes the boxes back when the
 * learner alters one. The panel starts no round and opens no figures itself; buttons and keys just
 * emit nextRequested and figuresRequested.
 */
#include "gui/typing/PracticePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "platform/Translate.h"
#include "session/Session.h"

namespace {

constexpr const char* kLockedColour = "#808080";
constexpr const char* kInPlayColour = "#b36b00";
constexpr const char* kMasteredColour = "#007a00";
constexpr const char* kFocusBackground = "#ffd75f";

// The length is passed along, so the conversion does not stop at a null character inside the text.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A share of 1.0 is 100 %, rounded to a whole number: 0.976 gives "98 %". The second percent sign
// has no digit after it, so arg() leaves it as it is.
QString Percent(double share) {
  return QObject::tr("%1 %").arg(std::lround(share * 100.0));
}

}  // namespace

CPracticePanel::CPracticePanel(pellimore::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("practicePanel"));
  m_letters = new QLabel(this);
  m_letters->setObjectName(QStringLiteral("practiceLetters"));
  // lettersText returns HTML, so the format is fixed rather than left to Qt's guess from the text.
  m_letters->setTextFormat(Qt::RichText);
  QFont big = m_letters->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  m_letters->setFont(big);
  m_info = new QLabel(this);
  m_info->setObjectName(QStringLiteral("practiceInfo"));
  m_info->setWordWrap(true);
  // The dock it stands in asks its contents for no height for their width: the line is
  // kept as high as its wrapped text at the width it has.
  m_info->installEventFilter(this);
  // TRANSLATORS: the practice panel's buttons and settings; each underlined letter (after
  // &) is used once among them.
  m_next = new QPushButton(tr("&Next round"), this);
  m_next->setObjectName(QStringLiteral("nextRound"));
  m_figures = new QPushButton(tr("&Figures..."), this);
  m_figures->setObjectName(QStringLiteral("roundFigures"));
  connect(m_next, &QPushButton::clicked, this, &CPracticePanel::nextRequested);
  connect(m_figures, &QPushButton::clicked, this, &CPracticePanel::figuresRequested);

  auto* buttons = new QHBoxLayout;
  // The stretch of 1 hands the spare width to the text, and the buttons keep their own size at the
  // end of the row.
  buttons->addWidget(m_info, 1);
  buttons->addWidget(m_next);
  buttons->addWidget(m_figures);
  // Has to run before the layout below, which takes the m_settings widget made there.
  createSettings();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_letters);
  layout->addLayout(buttons);
  layout->addWidget(m_settings);
}

// Builds the boxes with their ranges but without the session's values: showSettings puts those in
// each time the settings are shown.
void CPracticePanel::createSettings() {
  m_settings = new QWidget(this);
  m_target = new QSpinBox(m_settings);
  m_target->setObjectName(QStringLiteral("targetSpeed"));
  m_target->setRange(pellimore::CSettings::kSlowestPracticeSpeed,
                     pellimore::CSettings::kFastestPracticeSpeed);
  // The arrows move by 5, but a speed in between can still be typed.
  m_target->setSingleStep(5);
  m_target->setSuffix(tr(" wpm"));
  m_gate = new QSpinBox(m_settings);
  m_gate->setObjectName(QStringLiteral("accuracyGate"));
  m_gate->setRange(pellimore::CSettings::kLowestPracticeAccuracy,
                   pellimore::CSettings::kHighestPracticeAccuracy);
  m_gate->setSuffix(tr(" %"));
  m_capitals = new QCheckBox(tr("&Capitals"), m_settings);
  m_digits = new QCheckBox(tr("&Digits"), m_settings);
  m_punctuation = new QCheckBox(tr("&Punctuation"), m_settings);
  m_pin = new QComboBox(m_settings);
  m_pin->setObjectName(QStringLiteral("pinnedLetter"));
  // Filled only as a round ends, after the panel was first shown: the box follows its items.
  m_pin->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* targetLabel = new QLabel(tr("&Target"), m_settings);
  targetLabel->setBuddy(m_target);
  auto* gateLabel = new QLabel(tr("&Accuracy gate"), m_settings);
  gateLabel->setBuddy(m_gate);
  auto* pinLabel = new QLabel(tr("F&ocus"), m_settings);
  pinLabel->setBuddy(m_pin);
  // Two lines, the figures and the focus above the kinds of character: in one line the
  // settings would be wider than the window in a language with longer words.
  auto* rows = new QVBoxLayout(m_settings);
  rows->setContentsMargins(0, 0, 0, 0);
  const std::initializer_list<QWidget*> lines[] = {
      {targetLabel, m_target, gateLabel, m_gate, pinLabel, m_pin},
      {m_capitals, m_digits, m_punctuation}};
  for (const std::initializer_list<QWidget*>& line : lines) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : line) {
      row->addWidget(widget);
    }
    // Takes up the rest of the line, so that the boxes stay together at its start instead of
    // spreading out.
    row->addStretch();
    rows->addLayout(row);
  }
  // Tab goes as the eye reads, along the first line and then the second, not in the order
  // the boxes were made.
  QWidget* const order[] = {m_target, m_gate, m_pin, m_capitals, m_digits, m_punctuation};
  // Each call links a box to the one before it, hence the start at 1: six boxes need five links.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
  // Connected last, when every box exists: settingsChanged reads them all, and setRange above can
  // itself change a value and would have sent unfilled boxes to the session.
  connect(m_target, &QSpinBox::valueChanged, this, &CPracticePanel::settingsChanged);
  connect(m_gate, &QSpinBox::valueChanged, this, &CPracticePanel::settingsChanged);
  for (QCheckBox* box : {m_capitals, m_digits, m_punctuation}) {
    connect(box, &QCheckBox::toggled, this, &CPracticePanel::settingsChanged);
  }
  connect(m_pin, &QComboBox::currentIndexChanged, this, &CPracticePanel::settingsChanged);
}

void CPracticePanel::showSettings(bool shown) {
  m_settings->setVisible(shown);
  if (!shown) {
    return;
  }
  const pellimore::PracticeRun& practice = m_session.practice();
  // Without the blockers the first setValue would run settingsChanged, which writes every box to
  // the session: the accuracy gate, say, would be overwritten by the box's old value before it is
  // read below. They hold until the function returns.
  const QSignalBlocker quietTarget(m_target);
  const QSignalBlocker quietGate(m_gate);
  const QSignalBlocker quietCapitals(m_capitals);
  const QSignalBlocker quietDigits(m_digits);
  const QSignalBlocker quietPunctuation(m_punctuation);
  const QSignalBlocker quietPin(m_pin);
  m_target->setValue(practice.targetWordsPerMinute());
  m_gate->setValue(practice.accuracyGatePercent());
  m_capitals->setChecked(practice.options().capitals);
  m_digits->setChecked(practice.options().digits);
  m_punctuation->setChecked(practice.options().punctuation);
  m_pin->clear();
  // The data -1 stands for no pinned letter; the other items carry their letter's code, which is 0
  // or more.
  m_pin->addItem(tr("Weakest letter"), -1);
  if (const pellimore::PracticeState* state = practice.state()) {
    for (const unsigned char letter : state->LettersInPlay()) {
      m_pin->addItem(FromUtf8(pellimore::LetterText(letter)), static_cast<int>(letter));
    }
  }
  // findData gives -1 for a pinned letter that is not among the letters in play; max turns that
  // into 0, the "Weakest letter" item.
  m_pin->setCurrentIndex(
      practice.pinned() ? std::max(0, m_pin->findData(static_cast<int>(*practice.pinned()))) : 0);
}

// Whichever box changed, all of them are written, so each must already hold the session's value:
// showSettings sees to that.
void CPracticePanel::settingsChanged() {
  pellimore::PracticeRun& practice = m_session.practice();
  practice.SetTargetWordsPerMinute(m_target->value());
  practice.SetAccuracyGatePercent(m_gate->value());
  practice.options().capitals = m_capitals->isChecked();
  practice.options().digits = m_digits->isChecked();
  practice.options().punctuation = m_punctuation->isChecked();
  // Item data of 97 pins the letter with code 97, and -1 clears the pin. An empty list would read
  // as 0 and pin code 0, which is one more reason why showSettings blocks the box while it refills
  // it.
  const int pinned = m_pin->currentData().toInt();
  practice.Pin(pinned >= 0 ? std::optional<unsigned char>(static_cast<unsigned char>(pinned))
                           : std::nullopt);
  // The letters' states follow the new target and gate at once.
  m_letters->setText(lettersText());
}

void CPracticePanel::Refresh(bool ended) {
  const bool test = m_session.exerciseKind() == pellimore::ExerciseKind::kTimedTest;
  m_letters->setVisible(!test);
  if (!test) {
    m_letters->setText(lettersText());
  }
  m_info->setText(test ? testText(ended) : practiceText(ended));
  // A new text need not resize the label, so the event filter alone would not catch it.
  keepInfoWhole();
  m_next->setText(test ? tr("&Next test") : tr("&Next round"));
  m_next->setVisible(ended);
  m_figures->setVisible(ended);
  // The settings belong to a finished practice round: they stay hidden while one runs and for a
  // timed test.
  showSettings(ended && !test);
}

// Follows changes of the label's width. The event is passed on, so the label still handles its own
// resize; the height set depends just on width and text, so a resize that it causes sets the same
// height again.
bool CPracticePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_info && event->type() == QEvent::Resize) {
    keepInfoWhole();
  }
  return QWidget::eventFilter(watched, event);
}

void CPracticePanel::keepInfoWhole() {
  // Until the window is shown the line has no width of its own yet: a height for a
  // passing width would stay the window's least.
  if (m_info->isVisible() && m_info->width() > 0) {
    m_info->setMinimumHeight(m_info->heightForWidth(m_info->width()));
  }
}

void CPracticePanel::FocusNext() {
  m_next->setDefault(true);
  m_next->setFocus();
}

// Receives the keys that the focused child leaves unhandled. The buttons' visibility serves as the
// test for an ended round; before that, Escape and Enter go on to the base class like other keys.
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

// Makes one coloured span for each letter of the practice, or an empty text when there is no
// practice state.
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
    // A negative focus, meaning none, equals no letter, since an unsigned char is never below 0.
    // The background is added to the stage's colour, so the focused letter still shows its stage.
    if (letter == focus) {
      style += QStringLiteral("background-color:%1;").arg(QString::fromLatin1(kFocusBackground));
    }
    // Both values go in with one arg() call, so a percent sign in the letter's text is not taken
    // for a place marker. Escaping keeps characters such as < and & from being read as markup.
    html += QStringLiteral("<span style=\"%1\">&nbsp;%2&nbsp;</span>")
                .arg(style, FromUtf8(pellimore::LetterText(letter)).toHtmlEscaped());
  }
  return html;
}

// Gives the report of the last round once it has ended and a report exists; otherwise a line with
// the focus, the next letter and the target.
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
    // The confidence is capped at 9.99, so a letter typed at 12.5 times the target shows "999 %"
    // and the figure stays within three digits.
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
  // Five characters count as one word: 178 characters per minute are 35.6 words, shown as 36. The
  // floor of 0 keeps the conversion to unsigned for the plural choice valid.
  const long target = std::max(0L, std::lround(practice.rules().targetCharactersPerMinute / 5.0));
  const char* targetText = pellimore::TranslatePlural(
      // TRANSLATORS: the target of a practice: %1 is a speed in words per minute, %2 a
      // percentage of keys typed right.
      "Target %1 wpm, %2 right", "Target %1 wpm, %2 right", static_cast<unsigned long>(target));
  text += QStringLiteral("   ") +
          QString::fromUtf8(targetText).arg(target).arg(Percent(practice.rules().accuracyGate));
  return text;
}

// Ends in one of three ways: with the outcome once the test is over, with the hint about the clock
// before the first key, or with the test's name alone while it runs.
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
  // A start time of 0 is taken to mean that the clock has not started yet.
  if (m_session.exercise().startTime() == 0) {
    text += QStringLiteral(". ") + tr("The clock starts at your first key.");
  }
  return text;
}

#include "gui/typing/GaugeBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "gui/pictures/DigitPictures.h"
#include "gui/typing/DigitDisplay.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/Translation.h"
#include "platform/Translate.h"
#include "view/Gauges.h"

namespace {

// The bar's arrangement in pixels, from its layout in dialog units (about 1.5 pixels across
// and 1.6 down each).
constexpr int kMargin = 22;
constexpr int kGap = 24;
constexpr int kGaugeWidth = 322;
// Docked at a side, where width is the view's; along an edge the gauges may narrow to this
// too, so that the bar fits the main window's 750 pixels whatever the labels' font.
constexpr int kNarrowGaugeWidth = 140;
constexpr int kGaugeHeight = 13;
constexpr int kStopWidth = 48;
constexpr int kStopHeight = 23;

// A gauge as a screen reader finds it: a progress bar named with its figure, that offers no
// value of its own. A screen reader speaks every change of a progress bar's value as it
// happens, focused or not ("66 percent"), which would talk over the learner's typing every
// second; the figure in the name is read when the learner goes to it.
class CGaugeAccessible : public QAccessibleWidget {
 public:
  explicit CGaugeAccessible(QWidget* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) {
      return nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
  }
};

QAccessibleInterface* CreateGaugeAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("QProgressBar") && object != nullptr &&
      object->property("pellimoreGauge").toBool()) {
    return new CGaugeAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

unsigned long Count(int count) {
  return static_cast<unsigned long>(std::max(count, 0));
}

QProgressBar* CreateGauge(const char* objectName) {
  static const bool installed = [] {
    QAccessible::installFactory(CreateGaugeAccessible);
    return true;
  }();
  (void)installed;
  auto* gauge = new QProgressBar;
  gauge->setObjectName(QString::fromLatin1(objectName));
  gauge->setProperty("pellimoreGauge", true);
  gauge->setRange(pellimore::kGaugeMin, pellimore::kGaugeMax);
  gauge->setValue(pellimore::kGaugeMin);
  gauge->setTextVisible(false);
  gauge->setFixedHeight(kGaugeHeight);
  gauge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return gauge;
}

CDigitDisplay* CreateDisplay(const char* objectName, const QString& name, QFrame::Shadow shadow) {
  auto* display = new CDigitDisplay(name, shadow);
  display->setObjectName(QString::fromLatin1(objectName));
  return display;
}

constexpr int kSecondsPerMinute = 60;

// The figures beside the gauges and what a screen reader says of them.
QString PercentFigure(int percent) {
  // TRANSLATORS: a percentage beside a gauge ("42 %").
  return QObject::tr("%1 %").arg(percent);
}

QString SpeedFigure(int speed) {
  // TRANSLATORS: the speed beside its gauge, in words per minute.
  return CountText(pellimore::TranslatePlural("%1 wpm", "%1 wpm", Count(speed)), speed);
}

}  // namespace

CGaugeBar::CGaugeBar(const CDigitPictures& pictures, QWidget* parent)
    : QDockWidget(parent), m_pictures(pictures) {
  setObjectName(QStringLiteral("gaugeBar"));
  // Floating, the bar is a window with this title; docked, a screen reader names it by it.
  setWindowTitle(tr("Gauges"));
  // No close button: with no menu there would be no way to bring the bar back.
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setAllowedAreas(Qt::AllDockWidgetAreas);

  m_panel = new QWidget;
  m_layout = new QBoxLayout(QBoxLayout::LeftToRight, m_panel);
  m_layout->setContentsMargins(kMargin, 6, kMargin, 6);
  m_layout->setSpacing(kGap);
  m_layout->addWidget(createClock());
  m_gauges = createGauges();
  m_layout->addWidget(m_gauges);
  m_stop = new QPushButton(tr("Stop"));
  m_stop->setObjectName(QStringLiteral("stopButton"));
  // Of the template's size, or wider where the word for Stop is longer.
  m_stop->setFixedSize(ButtonSizeForText(*m_stop, QSize(kStopWidth, kStopHeight)));
  // Typing goes to the view; a click on Stop must not take the keyboard away from it.
  m_stop->setFocusPolicy(Qt::NoFocus);
  connect(m_stop, &QPushButton::clicked, this, &CGaugeBar::stopClicked);
  m_layout->addWidget(m_stop);
  m_layout->addWidget(createErrorCount());
  m_layout->addStretch();
  setWidget(m_panel);

  connect(this, &QDockWidget::dockLocationChanged, this, &CGaugeBar::arrangeFor);
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    if (floating) {
      arrangeFor(Qt::NoDockWidgetArea);
    }
  });
  arrangeFor(Qt::BottomDockWidgetArea);
}

QLabel* CGaugeBar::createPicture(const QPixmap& picture) {
  auto* label = new QLabel;
  label->setPixmap(picture);
  label->setFixedSize(picture.size());
  return label;
}

QWidget* CGaugeBar::createClock() {
  m_clock = CreateDisplay("clock", tr("Time"), QFrame::Sunken);
  CDigitDisplay* frame = m_clock;
  QLayout* row = frame->layout();
  for (std::size_t i = 0; i < m_clockDigits.size(); ++i) {
    if (i == 2) {
      m_colon = createPicture(m_pictures.Colon(false));
      row->addWidget(m_colon);
    }
    m_clockDigits[i] = createPicture(m_pictures.Digit(pellimore::kBlankDigit));
    row->addWidget(m_clockDigits[i]);
  }
  m_shownClock = {pellimore::kBlankDigit, pellimore::kBlankDigit, pellimore::kBlankDigit,
                  pellimore::kBlankDigit, false};
  return frame;
}

QWidget* CGaugeBar::createGauges() {
  auto* gauges = new QWidget;
  auto* grid = new QGridLayout(gauges);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  grid->setHorizontalSpacing(4);
  m_progress = CreateGauge("progressGauge");
  m_speed = CreateGauge("speedGauge");
  m_accuracy = CreateGauge("accuracyGauge");
  m_progressFigure = new QLabel;
  m_speedFigure = new QLabel;
  m_accuracyFigure = new QLabel;
  struct Row {
    QProgressBar* gauge;
    QString name;
    QLabel* figure;
    const char* objectName;
  };
  const Row rows[] = {
      {.gauge = m_progress,
       .name = tr("Progress"),
       .figure = m_progressFigure,
       .objectName = "progressFigure"},
      {.gauge = m_speed, .name = tr("Speed"), .figure = m_speedFigure, .objectName = "speedFigure"},
      {.gauge = m_accuracy,
       .name = tr("Accuracy"),
       .figure = m_accuracyFigure,
       .objectName = "accuracyFigure"}};
  // Wide enough for the largest figure, so that the gauges do not move as the figures grow.
  // Measured as a label draws its text, whose last pixel a rounded advance may leave out.
  const auto drawnWidth = [this](const QString& text) {
    return fontMetrics().size(0, text).width();
  };
  const int figureWidth = std::max({drawnWidth(PercentFigure(100)), drawnWidth(SpeedFigure(888)),
                                    drawnWidth(QStringLiteral("\u2014"))});
  int r = 0;
  for (const Row& row : rows) {
    auto* label = new QLabel(row.name);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Named by its label, as a screen reader should say it; its figure is its description.
    row.gauge->setAccessibleName(row.name);
    row.figure->setObjectName(QString::fromLatin1(row.objectName));
    row.figure->setFixedWidth(figureWidth);
    row.figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.figure->setAccessibleName(row.name);
    grid->addWidget(row.gauge, r, 0);
    grid->addWidget(label, r, 1);
    grid->addWidget(row.figure, r, 2);
    ++r;
  }
  ClearFigures();
  // The gauges grow up to their own width and no further, so that in a wide window Stop and
  // the error count stay beside them instead of drifting to the far edge.
  grid->setSizeConstraint(QLayout::SetMinAndMaxSize);
  return gauges;
}

QWidget* CGaugeBar::createErrorCount() {
  m_errorCount = CreateDisplay("errorCount", tr("Errors"), QFrame::Plain);
  CDigitDisplay* frame = m_errorCount;
  QLayout* row = frame->layout();
  // The template's pictures, replaced as soon as the window shows its first count.
  for (QLabel*& digit : m_errorDigits) {
    digit = createPicture(m_pictures.Digit(9));
    row->addWidget(digit);
  }
  m_shownErrors = {9, 9, 9};
  m_errorCount->SetShownText(QStringLiteral("999"));
  return frame;
}

void CGaugeBar::setDigit(QLabel* label, int index) {
  label->setPixmap(m_pictures.Digit(index));
}

void CGaugeBar::ShowClock(int seconds) {
  const pellimore::ClockDigits digits = pellimore::ComputeClockDigits(seconds);
  const int indices[] = {digits.tensOfMinutes, digits.minutes, digits.tensOfSeconds,
                         digits.seconds};
  const int shown[] = {m_shownClock.tensOfMinutes, m_shownClock.minutes, m_shownClock.tensOfSeconds,
                       m_shownClock.seconds};
  // Seconds first, as the clock has always been set: the digit that changes every tick.
  for (int i = 3; i >= 0; --i) {
    if (indices[i] != shown[i]) {
      setDigit(m_clockDigits[i], indices[i]);
    }
  }
  if (digits.colonLit != m_shownClock.colonLit) {
    m_colon->setPixmap(m_pictures.Colon(digits.colonLit));
  }
  m_shownClock = digits;
  const int spoken = std::clamp(seconds, 0, pellimore::kLargestClockSeconds);
  m_clock->SetShownText(QStringLiteral("%1:%2")
                            .arg(spoken / kSecondsPerMinute)
                            .arg(spoken % kSecondsPerMinute, 2, 10, QLatin1Char('0')));
  emit clockShown(seconds);
}

void CGaugeBar::ShowErrorCount(int count) {
  const pellimore::ErrorDigits digits = pellimore::ComputeErrorDigits(count);
  const int indices[] = {digits.hundreds, digits.tens, digits.units};
  const int shown[] = {m_shownErrors.hundreds, m_shownErrors.tens, m_shownErrors.units};
  for (int i = 2; i >= 0; --i) {
    if (indices[i] != shown[i]) {
      setDigit(m_errorDigits[i], indices[i]);
    }
  }
  m_shownErrors = digits;
  m_errorCount->SetShownText(QString::number(std::clamp(count, 0, pellimore::kLargestErrorCount)));
}

void CGaugeBar::SetProgress(int position) {
  m_progress->setValue(pellimore::ClampGauge(position));
}

void CGaugeBar::SetSpeed(int position) {
  m_speed->setValue(pellimore::ClampGauge(position));
}

void CGaugeBar::SetAccuracy(int position) {
  m_accuracy->setValue(pellimore::ClampGauge(position));
}

void CGaugeBar::showFigure(QProgressBar* gauge, QLabel* figure, const QString& text,
                           const QString& spoken) {
  if (figure->text() == text) {
    return;
  }
  figure->setText(text);
  // A screen reader finds the figure in the gauge's name, which it reads when the learner
  // goes to the gauge ("Speed 42 words per minute"); the gauge itself offers no value.
  gauge->setAccessibleName(spoken);
  gauge->setAccessibleDescription(text);
}

void CGaugeBar::ShowFigures(int progressPercent, double accuracyPercent) {
  const int progress = std::clamp(progressPercent, 0, 100);
  showFigure(m_progress, m_progressFigure, PercentFigure(progress),
             CountText(pellimore::TranslatePlural("Progress %1 percent", "Progress %1 percent",
                                                  Count(progress)),
                       progress));
  // Rounded down, so that 100 % means no error at all.
  const int accuracy = static_cast<int>(std::floor(std::clamp(accuracyPercent, 0.0, 100.0)));
  showFigure(m_accuracy, m_accuracyFigure, PercentFigure(accuracy),
             CountText(pellimore::TranslatePlural("Accuracy %1 percent", "Accuracy %1 percent",
                                                  Count(accuracy)),
                       accuracy));
}

void CGaugeBar::ShowSpeedFigure(double wordsPerMinute) {
  const int speed = static_cast<int>(std::lround(std::max(wordsPerMinute, 0.0)));
  showFigure(m_speed, m_speedFigure, SpeedFigure(speed),
             CountText(pellimore::TranslatePlural("Speed %1 word per minute",
                                                  "Speed %1 words per minute", Count(speed)),
                       speed));
}

void CGaugeBar::SetStopEnabled(bool enabled) {
  m_stop->setEnabled(enabled);
}

void CGaugeBar::ClearFigures() {
  const QString none = QStringLiteral("\u2014");
  showFigure(
      m_progress, m_progressFigure, PercentFigure(0),
      CountText(pellimore::TranslatePlural("Progress %1 percent", "Progress %1 percent", 0), 0));
  showFigure(m_speed, m_speedFigure, none, tr("Speed"));
  showFigure(m_accuracy, m_accuracyFigure, none, tr("Accuracy"));
}

QString CGaugeBar::progressFigure() const {
  return m_progressFigure->text();
}

QString CGaugeBar::speedFigure() const {
  return m_speedFigure->text();
}

QString CGaugeBar::accuracyFigure() const {
  return m_accuracyFigure->text();
}

void CGaugeBar::arrangeFor(Qt::DockWidgetArea area) {
  const bool upright = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
  m_layout->setDirection(upright ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  // Along an edge the gauges take the width the bar has to spare, up to their own; upright
  // they keep their height and the rest of the bar stays below them.
  m_layout->setStretchFactor(m_gauges, upright ? 0 : 1);
  for (QProgressBar* gauge : {m_progress, m_speed, m_accuracy}) {
    gauge->setMinimumWidth(kNarrowGaugeWidth);
    gauge->setMaximumWidth(upright ? kNarrowGaugeWidth : kGaugeWidth);
  }
  // Along the top or bottom edge the title bar stands at the side, like a gripper, and
  // takes no height from the view, where the bar is tall enough for the whole title (a
  // longer word than "Gauges" stands on top); floating, the bar is a window with its title
  // on top.
  const bool alongEdge = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
  setFeatures(alongEdge && m_panel->sizeHint().height() >= DockTitleLengthBeside(*this)
                  ? features() | QDockWidget::DockWidgetVerticalTitleBar
                  : features() & ~QDockWidget::DockWidgetVerticalTitleBar);
  // At a side the main window would keep the width the bar had along the bottom edge and
  // leave the view a strip; the bar is only as wide as its column of contents.
  m_panel->setMaximumWidth(upright ? m_panel->sizeHint().width() : QWIDGETSIZE_MAX);
}

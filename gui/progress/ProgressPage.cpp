#include "gui/progress/ProgressPage.h"

#include "gui/widgets/DesktopContrast.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/FittingScrollArea.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "history/ChartPoints.h"
#include "history/HistoryCsv.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Translate.h"

// The history's types, by their own names.
using pellimore::ChartPoint;
using pellimore::Cp1252ToUtf8;
using pellimore::ExerciseFilter;
using pellimore::FillIn;
using pellimore::HistoryStore;
using pellimore::kAppTitle;
using pellimore::kRecentExercises;
using pellimore::MistypedWord;
using pellimore::PathAppend;
using pellimore::ProgressData;
using pellimore::ProgressPoint;
using pellimore::ShowMessageBox;
using pellimore::Status;
using pellimore::TranslatePlural;
using pellimore::Trend;
using pellimore::UiNumber;
using pellimore::WeakKey;

namespace {

constexpr int kChartHeight = 300;
// What a chart's text item keeps at either end of an axis title.
constexpr int kAxisTitleMargin = 4;
constexpr double kMillisecondsPerSecond = 1000.0;
// The room left beside the first and the last point: a part of the time shown, at least an
// hour.
constexpr qint64 kTimeRoomParts = 20;
constexpr qint64 kLeastTimeRoomMs = 3600 * 1000;
// Up to two days, the time axis names the hour as well as the day.
constexpr qint64 kHourlyLabelsMs = 2 * 24 * 3600 * 1000LL;
constexpr int kWeakKeysShown = 10;
constexpr int kBestMarkerSize = 12;
constexpr int kEndedEarlyMarkerSize = 11;
constexpr int kEndedEarlyRingWidth = 2;
// The most ticks an axis of the chart numbers.
constexpr std::size_t kMostTicks = 6;
constexpr double kPercent = 100.0;
constexpr int kSpaceCode = 32;
constexpr int kFirstPrintable = 33;
constexpr int kTimeColumn = 2;  // of the weak keys' table
const char* const kUntimedText = QT_TR_NOOP(
    "No time: the key was typed right only first in an exercise or just after a "
    "Backspace, with no key before it to time it from");

const char* const kEmptyText = QT_TR_NOOP(
    "No exercises yet.\n\nOnce you have typed an exercise, its words per minute and "
    "accuracy appear here as a chart, with the keys you miss most and the words you "
    "mistype.");

// A sentence that holds a count, in the form the language uses for it (TranslatePlural),
// with the count in the place of %1.
QString Counted(const char* form, long count) {
  return QString::fromUtf8(form).arg(count);
}

unsigned long Count(long count) {
  return static_cast<unsigned long>(std::max(count, 0L));
}

// The chart's dates in the language the program speaks, whatever the machine's locale.
QLocale LanguageLocale() {
  const std::string& language = pellimore::TranslationLanguage();
  if (language.empty()) {
    return QLocale::c();
  }
  return QLocale(QString::fromStdString(language.substr(0, language.find('@'))));
}

// The step between an axis's ticks: 1, 2 or 5 times a power of ten, the smallest that numbers
// no more than kMostTicks whole values over `span`.
double WholeStep(double span) {
  for (double scale = 1.0;; scale *= 10.0) {
    for (const double step : {scale, 2.0 * scale, 5.0 * scale}) {
      if (span / step <= static_cast<double>(kMostTicks) - 1.0) {
        return step;
      }
    }
  }
}

// The time axis from the first exercise to the last, with room on either side so that their
// points are not cut by the edge of the plot, labelled by day (and hour within a day or two).
void SetTimeRange(QDateTimeAxis* axis, const std::vector<ProgressPoint>& points) {
  if (points.empty()) {
    const QDateTime now = QDateTime::currentDateTime();
    axis->setRange(now.addDays(-1), now);
    return;
  }
  const qint64 first = static_cast<qint64>(points.front().endedAt) * 1000;
  const qint64 last = static_cast<qint64>(points.back().endedAt) * 1000;
  const qint64 span = last - first;
  const qint64 room = std::max<qint64>(span / kTimeRoomParts, kLeastTimeRoomMs);
  axis->setRange(QDateTime::fromMSecsSinceEpoch(first - room),
                 QDateTime::fromMSecsSinceEpoch(last + room));
  const qint64 shown = span + 2 * room;
  // TRANSLATORS: the chart's dates, as a Qt date format (d day, MMM short month name, hh:mm
  // the time); the month's name comes in your language.
  axis->setFormat(shown <= kHourlyLabelsMs ? ProgressPage::tr("d MMM hh:mm")
                                           // TRANSLATORS: the same without the time.
                                           : ProgressPage::tr("d MMM"));
  axis->setTickCount(static_cast<int>(std::clamp<std::size_t>(points.size() + 1, 2, kMostTicks)));
}

// What the chart shows, for a screen reader: the last and the best speed, and the trend of
// the later half of the exercises against the earlier half.
QString SpeedSummary(const ProgressData& progress) {
  if (progress.points.empty()) {
    return ProgressPage::tr("No exercises yet.");
  }
  const ProgressPoint& last = progress.points.back();
  const long lastSpeed = std::lround(last.wordsPerMinute);
  QString summary =
      Counted(pellimore::TranslatePlural("Last exercise: %1 word per minute, %2 % accurate.",
                                         "Last exercise: %1 words per minute, %2 % accurate.",
                                         Count(lastSpeed)),
              lastSpeed)
          .arg(std::lround(last.accuracy));
  if (progress.bestIndex >= 0) {
    const long best =
        std::lround(progress.points[static_cast<std::size_t>(progress.bestIndex)].wordsPerMinute);
    summary += QLatin1Char(' ') +
               Counted(pellimore::TranslatePlural("Best: %1 word per minute.",
                                                  "Best: %1 words per minute.", Count(best)),
                       best);
  }
  if (progress.points.size() < 2) {
    return summary + QLatin1Char(' ') + ProgressPage::tr("Type one more exercise to see a trend.");
  }
  const std::size_t half = progress.points.size() / 2;
  const auto mean = [&](std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
      sum += progress.points[i].wordsPerMinute;
    }
    return sum / static_cast<double>(to - from);
  };
  const double earlier = mean(0, half);
  const double later = mean(progress.points.size() - half, progress.points.size());
  const long change = std::lround(later - earlier);
  if (change > 0) {
    return summary + QLatin1Char(' ') +
           Counted(
               pellimore::TranslatePlural("Trend: faster, by %1 word per minute.",
                                          "Trend: faster, by %1 words per minute.", Count(change)),
               change);
  }
  if (change < 0) {
    return summary + QLatin1Char(' ') +
           Counted(
               pellimore::TranslatePlural("Trend: slower, by %1 word per minute.",
                                          "Trend: slower, by %1 words per minute.", Count(-change)),
               -change);
  }
  return summary + QLatin1Char(' ') + ProgressPage::tr("Trend: steady.");
}

// The summary a screen reader hears, with how many of the exercises drawn ended early, as
// their hollow points show.
QString ChartSummary(const ProgressData& progress) {
  QString summary = SpeedSummary(progress);
  if (progress.endedEarly > 0) {
    const auto count = static_cast<unsigned long>(progress.endedEarly);
    const char* said = TranslatePlural(
        // TRANSLATORS: said by a screen reader after the chart's summary; %s is the number
        // of exercises stopped early, drawn as hollow rings.
        "%s exercise ended before the end of its text; its point on the chart is hollow.",
        "%s exercises ended before the end of their text; their points on the chart are "
        "hollow.",
        count);
    summary += QLatin1Char(' ') +
               QString::fromStdString(FillIn(said, {UiNumber(static_cast<double>(count), 0)}));
  }
  return summary;
}

// Ticks on multiples of a whole step, so that the labels, printed without decimals, are the
// values the ticks stand at.
void SetWholeTicks(QValueAxis* axis) {
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0.0);
  axis->setTickInterval(WholeStep(axis->max() - axis->min()));
}

QString FromCp1252(const std::string& bytes) {
  return QString::fromStdString(Cp1252ToUtf8(bytes));
}

QString TrendText(Trend trend) {
  switch (trend) {
    case Trend::kBetter:
      return ProgressPage::tr("better");
    case Trend::kWorse:
      return ProgressPage::tr("worse");
    case Trend::kSteady:
      return ProgressPage::tr("steady");
    case Trend::kNew:
      break;
  }
  return ProgressPage::tr("new");
}

}  // namespace

QString KeyName(unsigned char code) {
  if (code == kSpaceCode) {
    return ProgressPage::tr("space");
  }
  if (code < kFirstPrintable) {
    return ProgressPage::tr("code %1").arg(code);
  }
  return FromCp1252(std::string(1, static_cast<char>(code)));
}

ProgressPage::ProgressPage(HistoryStore* store, const Status& why, ExerciseFilter current,
                           const QString& currentName, QWidget* parent)
    : QDialog(parent), m_store(store), m_current(std::move(current)) {
  setWindowTitle(tr("Progress"));
  auto* layout = new QVBoxLayout(this);

  auto* scopeRow = new QHBoxLayout;
  auto* scopeLabel = new QLabel(tr("&Show:"), this);
  m_scope = new QComboBox(this);
  scopeLabel->setBuddy(m_scope);
  m_scope->setAccessibleName(tr("Show"));
  m_scope->addItem(tr("All exercises"));
  if (!m_current.all()) {
    m_scope->addItem(tr("This exercise: %1").arg(currentName));
  }
  scopeRow->addWidget(scopeLabel);
  scopeRow->addWidget(m_scope, 1);
  m_kind = new QComboBox(this);
  m_kind->setObjectName(QStringLiteral("kindBox"));
  m_kind->setAccessibleName(tr("Kind"));
  for (const pellimore::KindChoice& choice : pellimore::kKindChoices) {
    const QString label = tr(choice.label);
    m_kind->addItem(label.left(1).toUpper() + label.mid(1));
  }
  scopeRow->addWidget(m_kind);
  layout->addLayout(scopeRow);

  m_stack = new QStackedWidget(this);
  m_empty = new QLabel(
      store != nullptr
          ? tr(kEmptyText)
          : tr("The history could not be read: %1").arg(QString::fromStdString(why.reason())),
      this);
  m_empty->setWordWrap(true);
  m_empty->setAlignment(Qt::AlignCenter);
  m_stack->addWidget(m_empty);

  auto* content = new QWidget(this);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  m_stack->addWidget(content);
  // On a screen too small for the page its chart and tables scroll; the buttons stay.
  m_scroller = new CFittingScrollArea(this);
  m_scroller->setWidget(m_stack);
  layout->addWidget(m_scroller, 1);

  CreateChart();
  contentLayout->addWidget(m_chartView, 1);
  CreateTables();
  auto* tables = new QHBoxLayout;
  m_keysBox = new QGroupBox(content);
  auto* keysBox = m_keysBox;
  (new QVBoxLayout(keysBox))->addWidget(m_weakKeys);
  auto* wordsBox = new QGroupBox(tr("Most often mistyped words"), content);
  (new QVBoxLayout(wordsBox))->addWidget(m_words);
  tables->addWidget(keysBox, 3);
  tables->addWidget(wordsBox, 2);
  contentLayout->addLayout(tables);

  m_note = new QLabel(this);
  m_note->setWordWrap(true);
  m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_note->setAccessibleName(tr("Note"));
  m_note->hide();
  layout->addWidget(m_note);

  CreateButtons();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->addButton(m_course, QDialogButtonBox::ActionRole);
  buttons->addButton(m_practise, QDialogButtonBox::ActionRole);
  buttons->addButton(m_export, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  buttons->button(QDialogButtonBox::Close)->setDefault(true);
  layout->addWidget(buttons);

  connect(m_scope, &QComboBox::currentIndexChanged, this, &ProgressPage::Reload);
  connect(m_kind, &QComboBox::currentIndexChanged, this, &ProgressPage::Reload);
  resize(820, 640);
  Reload();
}

ProgressPage::~ProgressPage() = default;

void ProgressPage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On a small screen (a laptop at twice the pixels) the chart gives up height first, down
  // to a third of the room, so that the tables and the buttons stay on the screen.
  const QSize room = RoomOnScreen(*this);
  m_chartView->setMinimumHeight(std::min(kChartHeight, room.height() / 3));
  // Where the screen has the room, the page is as large as its chart and tables need, so
  // that none of them scrolls: what still scrolls once the page is laid out at the size it
  // asks for (beside a note wrapped onto more lines than it asked for) is given the room.
  resize(
      size().expandedTo(sizeHint()).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
  layout()->activate();
  const QSize scrolled(m_scroller->horizontalScrollBar()->maximum(),
                       m_scroller->verticalScrollBar()->maximum());
  if (!scrolled.isNull()) {
    resize((size() + scrolled).boundedTo(room));
  }
  CentreOnParent(*this);
}

void ProgressPage::CreateChart() {
  auto* chart = new QChart;
  chart->setLocale(LanguageLocale());
  // On a dark window the chart is dark too.
  if (IsDarkPalette(palette())) {
    chart->setTheme(QChart::ChartThemeDark);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  // A label the legend has to shorten is read whole when pointed at.
  chart->legend()->setShowToolTips(true);
  m_speed = new QLineSeries(chart);
  m_speed->setName(tr("Words per minute"));
  m_accuracy = new QLineSeries(chart);
  m_accuracy->setName(tr("Accuracy (%)"));
  // A single exercise makes no line; its point still shows.
  m_speed->setPointsVisible(true);
  m_accuracy->setPointsVisible(true);
  m_best = new QScatterSeries(chart);
  m_best->setMarkerSize(kBestMarkerSize);
  // An exercise that ended before the end of its text (Stop, Escape) is a hollow ring on the
  // speed line: drawn as any other, but told apart, by shape as much as by colour.
  m_endedEarly = new QScatterSeries(chart);
  m_endedEarly->setObjectName(QStringLiteral("endedEarlySeries"));
  // TRANSLATORS: the chart legend's entry for the hollow rings of the exercises that were
  // stopped (Stop, Escape) before their text was typed to its end.
  m_endedEarly->setName(tr("Ended early"));
  m_endedEarly->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  m_endedEarly->setMarkerSize(kEndedEarlyMarkerSize);
  chart->addSeries(m_speed);
  chart->addSeries(m_accuracy);
  chart->addSeries(m_best);
  chart->addSeries(m_endedEarly);
  // After the theme has given the speed line its colour: a ring in it, empty inside, and the
  // legend shows the ring as it is drawn.
  m_endedEarly->setPen(QPen(m_speed->color(), kEndedEarlyRingWidth));
  m_endedEarly->setBrush(Qt::NoBrush);
  for (QLegendMarker* marker : chart->legend()->markers(m_endedEarly)) {
    marker->setShape(QLegend::MarkerShapeFromSeries);
  }

  // Along time, so that the days between exercises show as the gaps they were.
  auto* exercises = new QDateTimeAxis(chart);
  exercises->setTitleText(tr("Date"));
  auto* speed = new QValueAxis(chart);
  speed->setTitleText(tr("Words per minute"));
  speed->setLabelFormat(QStringLiteral("%.0f"));
  auto* accuracy = new QValueAxis(chart);
  accuracy->setTitleText(tr("Accuracy (%)"));
  accuracy->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(exercises, Qt::AlignBottom);
  chart->addAxis(speed, Qt::AlignLeft);
  chart->addAxis(accuracy, Qt::AlignRight);
  for (QAbstractSeries* series :
       {static_cast<QAbstractSeries*>(m_speed), static_cast<QAbstractSeries*>(m_best),
        static_cast<QAbstractSeries*>(m_endedEarly)}) {
    series->attachAxis(exercises);
    series->attachAxis(speed);
  }
  m_accuracy->attachAxis(exercises);
  m_accuracy->attachAxis(accuracy);

  m_chartView = new QChartView(chart, this);
  m_chartView->setRenderHint(QPainter::Antialiasing);
  m_chartView->setMinimumHeight(kChartHeight);
  // A screen reader finds the chart by its name and hears what it shows in its description.
  m_chartView->setAccessibleName(tr("Progress chart"));
  connect(chart, &QChart::plotAreaChanged, this, &ProgressPage::keepAxisTitlesWhole);
}

void ProgressPage::keepAxisTitlesWhole(const QRectF& plot) {
  // The axes at the sides are titled along the plot's height, and the chart cuts a title
  // longer than that (a text item, with its document's margin at either end): the chart
  // grows by what the longest lacks, and the page with it where the screen has the room.
  int longest = 0;
  for (const QAbstractAxis* axis : m_chartView->chart()->axes(Qt::Vertical)) {
    longest =
        std::max(longest, QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()));
  }
  const int missing = longest + 2 * kAxisTitleMargin - static_cast<int>(std::floor(plot.height()));
  if (missing <= 0) {
    return;
  }
  m_chartView->setMinimumHeight(m_chartView->height() + missing);
  if (isVisible()) {
    resize(QSize(width(), height() + missing).boundedTo(RoomOnScreen(*this)));
  }
}

void ProgressPage::CreateTables() {
  m_weakKeys = new QTableWidget(0, 4, this);
  m_weakKeys->setHorizontalHeaderLabels(
      {tr("Key"), tr("Error rate"), tr("Time per press"), tr("Trend")});
  m_weakKeys->verticalHeader()->hide();
  m_weakKeys->setAccessibleName(tr("Weakest keys"));
  m_weakKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The arrow keys walk the rows, a row at a time for a screen reader to read; Tab goes on to
  // the next control instead of from cell to cell.
  m_weakKeys->setSelectionMode(QAbstractItemView::SingleSelection);
  m_weakKeys->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_weakKeys->setTabKeyNavigation(false);
  m_weakKeys->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The columns share the width alike: the table is wide enough for its longest title in
  // each of them, whatever the language.
  int widestTitle = 0;
  for (int column = 0; column < m_weakKeys->columnCount(); ++column) {
    widestTitle = std::max(widestTitle, m_weakKeys->horizontalHeader()->sectionSizeHint(column));
  }
  m_weakKeys->setMinimumWidth(m_weakKeys->columnCount() * widestTitle +
                              m_weakKeys->verticalScrollBar()->sizeHint().width() +
                              2 * m_weakKeys->frameWidth());
  // Ten rows show before the table scrolls.
  m_weakKeys->setMinimumHeight(m_weakKeys->horizontalHeader()->sizeHint().height() +
                               kWeakKeysShown * m_weakKeys->verticalHeader()->defaultSectionSize() +
                               2 * m_weakKeys->frameWidth());
  m_words = new QListWidget(this);
  m_words->setAccessibleName(tr("Most often mistyped words"));
  m_words->setSelectionMode(QAbstractItemView::SingleSelection);
}

void ProgressPage::CreateButtons() {
  m_course = new QPushButton(tr("&Build course from history"), this);
  m_practise = new QPushButton(tr("&Practise weak keys"), this);
  m_export = new QPushButton(tr("E&xport CSV..."), this);
  connect(m_course, &QPushButton::clicked, this, &ProgressPage::buildCourseRequested);
  connect(m_practise, &QPushButton::clicked, this, &ProgressPage::practiseRequested);
  connect(m_export, &QPushButton::clicked, this, &ProgressPage::exportRequested);
}

void ProgressPage::Reload() {
  ProgressData progress;
  if (m_store != nullptr) {
    const ExerciseFilter filter = pellimore::WithKind(
        m_scope->currentIndex() == 0 ? ExerciseFilter::All() : m_current, m_kind->currentIndex());
    if (Status status = ReadProgress(*m_store, filter, progress); !status) {
      m_empty->setText(
          tr("The history could not be read: %1").arg(QString::fromStdString(status.reason())));
      progress = ProgressData();
    }
  }
  const bool any = !progress.empty();
  m_stack->setCurrentIndex(any ? 1 : 0);
  m_keysBox->setTitle(
      m_scope->currentIndex() == 0
          ? Counted(pellimore::TranslatePlural("Weakest keys, last %1 exercise",
                                               "Weakest keys, last %1 exercises",
                                               Count(kRecentExercises)),
                    kRecentExercises)
          : Counted(pellimore::TranslatePlural("Weakest keys, last %1 time of this exercise",
                                               "Weakest keys, last %1 times of this exercise",
                                               Count(kRecentExercises)),
                    kRecentExercises));
  m_course->setEnabled(any);
  m_practise->setEnabled(any);
  m_export->setEnabled(m_store != nullptr);
  ShowChart(progress);
  ShowWeakKeys(progress);
  ShowWords(progress);
}

void ProgressPage::ShowChart(const ProgressData& progress) {
  QList<QPointF> speed;
  QList<QPointF> accuracy;
  QList<QPointF> endedEarly;
  double lowest = kPercent;
  for (const ChartPoint& point : ThinPoints(progress.points, kMostChartPoints)) {
    speed.append({point.endedAt * kMillisecondsPerSecond, point.wordsPerMinute});
    accuracy.append({point.endedAt * kMillisecondsPerSecond, point.accuracy});
    if (point.endedEarly) {
      endedEarly.append(speed.back());
    }
    lowest = std::min(lowest, point.accuracy);
  }
  m_speed->replace(speed);
  m_accuracy->replace(accuracy);
  m_endedEarly->replace(endedEarly);
  // The legend names the ring only where the chart draws one.
  for (QLegendMarker* marker : m_chartView->chart()->legend()->markers(m_endedEarly)) {
    marker->setVisible(!endedEarly.isEmpty());
  }
  m_best->clear();
  double fastest = 0.0;
  if (progress.bestIndex >= 0) {
    const ProgressPoint& best = progress.points[static_cast<std::size_t>(progress.bestIndex)];
    fastest = best.wordsPerMinute;
    m_best->append(static_cast<double>(best.endedAt) * kMillisecondsPerSecond, fastest);
    m_best->setName(
        tr("Personal best: %1 wpm").arg(QString::fromStdString(pellimore::UiNumber(fastest, 2))));
  }
  // An exercise not typed by hand (a paste) is never the best and does not set the scale,
  // where it would flatten every other point; the legend says so.
  if (progress.notTypedByHand > 0) {
    m_best->setName(
        m_best->name() +
        Counted(pellimore::TranslatePlural(" (%1 exercise typed faster than by hand left out)",
                                           " (%1 exercises typed faster than by hand left out)",
                                           Count(progress.notTypedByHand)),
                progress.notTypedByHand));
  }
  // One exercise makes a point but no line yet.
  m_chartView->chart()->setTitle(
      progress.points.size() == 1 ? tr("Type one more exercise to see a trend") : QString());
  const QList<QAbstractAxis*> axes = m_chartView->chart()->axes();
  SetTimeRange(static_cast<QDateTimeAxis*>(axes[0]), progress.points);
  auto* speedAxis = static_cast<QValueAxis*>(axes[1]);
  speedAxis->setRange(0.0, std::max(10.0, fastest * 1.1));
  speedAxis->applyNiceNumbers();
  SetWholeTicks(speedAxis);
  auto* accuracyAxis = static_cast<QValueAxis*>(axes[2]);
  accuracyAxis->setRange(std::min(90.0, std::floor(lowest / 10) * 10), kPercent);
  SetWholeTicks(accuracyAxis);
  m_chartView->setAccessibleDescription(ChartSummary(progress));
}

QString ProgressPage::chartSummary() const {
  return m_chartView->accessibleDescription();
}

void ProgressPage::ShowWeakKeys(const ProgressData& progress) {
  m_weakKeys->setRowCount(static_cast<int>(progress.weakKeys.size()));
  int row = 0;
  for (const WeakKey& key : progress.weakKeys) {
    // A key typed right only with no time before it (the first key of an exercise) has
    // no time per press, which a 0 would misstate.
    const bool untimed = key.recent.correct > 0 && key.recent.timed == 0;
    QString time = tr("none right");
    if (untimed) {
      time = QStringLiteral("\u2014");
    } else if (key.recent.correct > 0) {
      time = tr("%1 ms").arg(key.recent.millisecondsPerPress, 0, 'f', 0);
    }
    const QStringList cells = {KeyName(key.code),
                               tr("%1%").arg(QString::fromStdString(
                                   pellimore::UiNumber(key.recent.errorRate * kPercent, 1))),
                               time, TrendText(key.trend)};
    for (int column = 0; column < cells.size(); ++column) {
      m_weakKeys->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    if (untimed) {
      QTableWidgetItem* item = m_weakKeys->item(row, kTimeColumn);
      item->setToolTip(tr(kUntimedText));
      item->setData(Qt::AccessibleTextRole, tr(kUntimedText));
    }
    ++row;
  }
}

void ProgressPage::ShowWords(const ProgressData& progress) {
  m_words->clear();
  for (const MistypedWord& word : progress.mistypedWords) {
    const QString times =
        Counted(pellimore::TranslatePlural("%1 exercise", "%1 exercises", Count(word.exercises)),
                word.exercises);
    m_words->addItem(tr("%1 (%2)").arg(FromCp1252(word.word), times));
  }
}

bool ProgressPage::ExportTo(const QString& path) {
  if (m_store == nullptr) {
    return false;
  }
  const Status status = ExportHistoryCsv(*m_store, path.toStdString());
  if (!status) {
    ShowNote(QString());
    ShowMessageBox(kAppTitle, tr("The history could not be exported: %1")
                                  .arg(QString::fromStdString(status.reason()))
                                  .toStdString());
    return false;
  }
  ShowNote(tr("History exported to %1.").arg(QDir::toNativeSeparators(path)));
  return true;
}

void ProgressPage::ShowNote(const QString& note) {
  m_note->setText(note);
  m_note->setVisible(!note.isEmpty());
}

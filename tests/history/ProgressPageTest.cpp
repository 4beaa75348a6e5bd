// The Progress page of the window, offscreen, on a real history file: the chart series it
// records, the personal best, the weak keys and words, the empty state and its buttons.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <cmath>
#include <memory>
#include <optional>

#include "gui/progress/ProgressPage.h"
#include "history/SqliteHistory.h"
#include "platform/MessageBox.h"
#include "tests/history/HistoryTestSupport.h"

using namespace pellimore;
using pellimore::test_support::Entry;
using pellimore::test_support::KeyLine;
using pellimore::test_support::Statistics;

namespace {

// Fills a new history file for each test, builds the Progress page on it and reads back the
// chart's series and axes, the tables, the labels and the buttons. Qt Test calls init before and
// cleanup after each test function, so the store is open and empty when a test starts. A test adds
// its exercises first and builds the page afterwards, mostly from the three that AddThreeExercises
// stores. The page gets a plain pointer to the store and so must be gone before cleanup.
QList<QPointF> Points(const QXYSeries* series) {
  return series->points();
}

// The values an axis puts its ticks and labels at, as the chart places them.
QList<double> TickValues(const QValueAxis* axis) {
  QList<double> values;
  // An axis places its ticks in one of two ways: a fixed number spread evenly from min to max, or
  // one at each interval counted from an anchor.
  if (axis->tickType() == QValueAxis::TicksFixed) {
    // The count includes both ends, so five ticks from 0 to 100 have four gaps of 25. Qt allows no
    // fewer than two ticks, which keeps the divisor above zero.
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    for (int tick = 0; tick < axis->tickCount(); ++tick) {
      values.append(axis->min() + tick * step);
    }
    return values;
  }
  const double interval = axis->tickInterval();
  const double anchor = axis->tickAnchor();
  // Starts at the first tick not below min: with anchor 0, interval 10 and min 23, ceil(2.3) * 10
  // gives 30. The small allowance at the end keeps a tick that stands at max when repeated
  // addition has carried it slightly past.
  for (double value = anchor + std::ceil((axis->min() - anchor) / interval) * interval;
       value <= axis->max() + interval * 1e-9; value += interval) {
    values.append(value);
  }
  return values;
}

}  // namespace

class ProgressPageTest : public QObject {
  Q_OBJECT

 private:
  // Declared before the store, so that when the test object is destroyed the store goes before the
  // folder that holds its file.
  std::unique_ptr<pellimore::test_support::ScratchFolder> m_folder;
  std::unique_ptr<SqliteHistory> m_store;

  // The statistics are a temporary that lives until the store's Add has returned. A failed check
  // normally leaves only this helper: the failure is recorded, but the calling test goes on.
  void Add(const HistoryEntry& entry, const std::vector<KeyLine>& keys) {
    const Status status = m_store->Add(entry, *Statistics(keys));
    QVERIFY2(status.ok(), status.reason().c_str());
  }

  // Three exercises on the first, second and fifth day.
  static constexpr std::time_t kDay = 24 * 3600;
  static constexpr std::time_t kFirstDay = 1'800'000'000;
  // Entries keep seconds, while the chart's time axis counts milliseconds: 1,800,000,000 becomes
  // 1,800,000,000,000, which a double holds exactly, so points can be compared with ==.
  static double At(std::time_t when) { return static_cast<double>(when) * 1000.0; }

  // Many expected values below rest on these figures. The fastest, 45, is the Prose exercise, so
  // the best of all exercises differs from the best of Drill, which is 40. Over all three, e has
  // 27 right and 1 miss, q has 2 and 2, and space has 5 and none.
  void AddThreeExercises() {
    Add(Entry("Drill", 30, 91, kFirstDay),
        {KeyLine('q').Right(2, 600).Missed("ww", "aa", {"quiet"}), KeyLine('e').Right(9, 900)});
    Add(Entry("Prose", 45, 96, kFirstDay + kDay),
        {KeyLine('e').Right(9, 900).Missed("r", "", {"the"})});
    Add(Entry("Drill", 40, 99, kFirstDay + 4 * kDay),
        {KeyLine('e').Right(9, 900), KeyLine(' ').Right(5, 500)});
  }

  // Entry builds the hash as "hash-of-" and the name, so this filter has to spell it the same way
  // to match the stored Drill exercises.
  ExerciseFilter Drill() const { return {.exerciseName = "Drill", .textHash = "hash-of-Drill"}; }

 private slots:
  void init() {
    m_folder = std::make_unique<pellimore::test_support::ScratchFolder>();
    m_store = std::make_unique<SqliteHistory>();
    const Status status = m_store->Open(m_folder->File("history.sqlite"));
    QVERIFY2(status.ok(), status.reason().c_str());
  }

  // The store is let go first, since its file lies in the folder. Both resets do nothing on an
  // empty pointer, so a second call is harmless.
  void cleanup() {
    m_store.reset();
    m_folder.reset();
    // The pages are locals of the tests and have been destroyed by now; a window that outlived its
    // test would fail here.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
  }

  void threeExercisesAreThreePointsWithTheBestMarked() {
    AddThreeExercises();
    // The page is given the Drill filter but opens on all exercises: Prose is one of the three
    // points and the best of them.
    ProgressPage page(m_store.get(), Status::Ok(), Drill(), QStringLiteral("Drill"));
    // Index 1 is the view with the chart; index 0 is the one with a message in its place.
    QCOMPARE(page.stack()->currentIndex(), 1);
    // Along time: the days between the second and the third show as a gap.
    const double first = At(kFirstDay), second = At(kFirstDay + kDay),
                 third = At(kFirstDay + 4 * kDay);
    QCOMPARE(Points(page.speedSeries()), (QList<QPointF>{{first, 30}, {second, 45}, {third, 40}}));
    QCOMPARE(Points(page.accuracySeries()),
             (QList<QPointF>{{first, 91}, {second, 96}, {third, 99}}));
    QCOMPARE(Points(page.bestSeries()), (QList<QPointF>{{second, 45}}));
    QCOMPARE(page.bestSeries()->name(), QStringLiteral("Personal best: 45.00 wpm"));
    // The first and the last point stand inside the plot, not on its edge.
    const auto* time =
        qobject_cast<const QDateTimeAxis*>(page.speedSeries()->attachedAxes().first());
    QVERIFY(time != nullptr);
    QVERIFY(time->min().toMSecsSinceEpoch() < first);
    QVERIFY(time->max().toMSecsSinceEpoch() > third);
    // The title is used only to ask for another exercise while there is a single one, so with
    // three it stays empty.
    QCOMPARE(page.chartView()->chart()->title(), QString());
    // A screen reader hears what the chart shows.
    QCOMPARE(page.chartView()->accessibleName(), QStringLiteral("Progress chart"));
    // The summary rounds to whole numbers where the legend has 45.00. The trend of 10 equals the
    // last speed less the first, 40 - 30, though the middle one was faster.
    QCOMPARE(page.chartSummary(),
             QStringLiteral("Last exercise: 40 words per minute, 99 % accurate. Best: 45 words per "
                            "minute. Trend: faster, by 10 words per minute."));
    QCOMPARE(page.weakKeysBox()->title(), QStringLiteral("Weakest keys, last 20 exercises"));
  }

  // A paste is drawn, but is not the best and does not set the scale; the legend says so.
  void anExerciseNotTypedByHandIsNoBestAndSetsNoScale() {
    AddThreeExercises();
    HistoryEntry pasted = Entry("Drill", 50000, 100, kFirstDay + 5 * kDay);
    pasted.typedByHand = false;
    Add(pasted, {KeyLine('e').Right(9, 0)});
    ProgressPage page(m_store.get(), Status::Ok(), Drill(), QStringLiteral("Drill"));
    // The pasted exercise is still a point on the line, the fourth; only the best and the scale
    // pass over it.
    QCOMPARE(Points(page.speedSeries()).size(), 4);
    QCOMPARE(Points(page.bestSeries()), (QList<QPointF>{{At(kFirstDay + kDay), 45}}));
    QVERIFY2(page.bestSeries()->name().contains(QStringLiteral("1 exercise")) &&
                 page.bestSeries()->name().contains(QStringLiteral("faster than by hand")),
             qPrintable(page.bestSeries()->name()));
    // The tests take the time axis as the first attached to a series and its scale as the second.
    // value(1) gives null when there is no second axis, which the next check catches.
    const auto* speedAxis = static_cast<QValueAxis*>(page.speedSeries()->attachedAxes().value(1));
    QVERIFY(speedAxis != nullptr);
    // The exercises typed by hand reach 45; a scale that took in the 50000 would press them flat
    // against the bottom.
    QVERIFY2(speedAxis->max() < 100, qPrintable(QString::number(speedAxis->max())));
  }

  // An exercise that ended before the end of its text is drawn on the speed line as the
  // others, with a hollow ring over its point that the legend names and the summary counts;
  // one whose completion is not known (stored before it was kept) is drawn as finished.
  void exercisesThatEndedEarlyAreHollowPoints() {
    struct Case {
      const char* name;
      // One value for each of the three exercises, in the order they are stored: the share of the
      // text typed, with 1.0 for all of it.
      std::vector<std::optional<double>> completions;
      QList<QPointF> rings;
      const char* said;  // the summary's last sentence; empty: none about it
    };
    const double first = At(kFirstDay), second = At(kFirstDay + kDay);
    const double third = At(kFirstDay + 4 * kDay);
    // Anything known and below 1.0 counts as ended early: 150 of 954 characters is about 0.16, and
    // 0.999 gets a ring as well. An unknown completion gets none.
    const Case cases[] = {
        {"all typed to their end", {1.0, 1.0, 1.0}, {}, ""},
        {"not known", {std::nullopt, std::nullopt, 1.0}, {}, ""},
        {"one stopped early",
         {1.0, 150.0 / 954.0, 1.0},
         {{second, 45}},
         "1 exercise ended before the end of its text; its point on the chart is hollow."},
        {"two",
         {0.5, 1.0, 0.999},
         {{first, 30}, {third, 40}},
         "2 exercises ended before the end of their text; their points on the chart are "
         "hollow."},
    };
    for (const Case& c : cases) {
      // Each case needs a history of its own, or the exercises of the case before would add their
      // points. Qt Test calls init only once for the whole function, so the loop does it by hand.
      init();
      // The same speeds, accuracies and days as AddThreeExercises, written out here because the
      // completion has to be set before an entry is stored.
      const struct {
        const char* name;
        double speed;
        double accuracy;
        std::time_t at;
      } exercises[] = {{"Drill", 30, 91, kFirstDay},
                       {"Prose", 45, 96, kFirstDay + kDay},
                       {"Drill", 40, 99, kFirstDay + 4 * kDay}};
      for (std::size_t i = 0; i < std::size(exercises); ++i) {
        HistoryEntry entry =
            Entry(exercises[i].name, exercises[i].speed, exercises[i].accuracy, exercises[i].at);
        entry.completion = c.completions[i];
        Add(entry, {KeyLine('e').Right(9, 900)});
      }
      {
        // The page lives in a block of its own so that it is destroyed before cleanup lets the
        // store go and checks that no window is left.
        ProgressPage page(m_store.get(), Status::Ok(), Drill(), QStringLiteral("Drill"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The rings are a second series laid over the line, so the speed series keeps all three
        // points.
        QCOMPARE(Points(page.speedSeries()).size(), 3);
        QCOMPARE(Points(page.endedEarlySeries()), c.rings);
        const QList<QLegendMarker*> markers =
            page.chartView()->chart()->legend()->markers(page.endedEarlySeries());
        QCOMPARE(markers.size(), 1);
        // The legend's marker exists in every case and is only hidden when there is nothing to
        // ring.
        QCOMPARE(markers.front()->isVisible(), !c.rings.isEmpty());
        QCOMPARE(markers.front()->label(), QStringLiteral("Ended early"));
        // Hollow: a ring in the speed line's colour, nothing inside, a ring in the legend too.
        QCOMPARE(page.endedEarlySeries()->pen().color(), page.speedSeries()->color());
        QCOMPARE(page.endedEarlySeries()->brush().style(), Qt::NoBrush);
        QCOMPARE(page.endedEarlySeries()->markerShape(), QScatterSeries::MarkerShapeCircle);
        QCOMPARE(markers.front()->shape(), QLegend::MarkerShapeFromSeries);
        QVERIFY2(page.chartSummary().startsWith(QStringLiteral("Last exercise: ")), c.name);
        // endsWith is true of any text when a row expects no sentence, so the second condition
        // decides there: "ended before" must appear exactly when a sentence is expected.
        QVERIFY2(page.chartSummary().endsWith(QString::fromUtf8(c.said)) &&
                     page.chartSummary().contains(QStringLiteral("ended before")) == (*c.said != 0),
                 qPrintable(page.chartSummary()));
      }
      cleanup();
    }
  }

  void thisExerciseShowsItsOwnPointsAndBest() {
    AddThreeExercises();
    ProgressPage page(m_store.get(), Status::Ok(), Drill(), QStringLiteral("Drill"));
    // The second choice exists because the page was given an exercise and its name; without them
    // the box has only one.
    QCOMPARE(page.scopeBox()->count(), 2);
    QCOMPARE(page.scopeBox()->itemText(1), QStringLiteral("This exercise: Drill"));
    // Changing the index redraws the page within the call, so the series can be read on the next
    // line without running the event loop.
    page.scopeBox()->setCurrentIndex(1);
    QCOMPARE(Points(page.speedSeries()),
             (QList<QPointF>{{At(kFirstDay), 30}, {At(kFirstDay + 4 * kDay), 40}}));
    // The best is worked out among the exercises shown: without Prose and its 45, Drill's 40 takes
    // its place.
    QCOMPARE(Points(page.bestSeries()), (QList<QPointF>{{At(kFirstDay + 4 * kDay), 40}}));
    // The table's title follows "Show:".
    QCOMPARE(page.weakKeysBox()->title(),
             QStringLiteral("Weakest keys, last 20 times of this exercise"));
  }

  void theKindBoxNarrowsThePageToExercisesPracticeOrTests() {
    AddThreeExercises();
    // Practice rounds and tests are told apart by the entry's kind, not by its name; the three
    // exercises keep the kind that Entry leaves them with.
    HistoryEntry round = Entry("Practice: US QWERTY", 50, 97, kFirstDay + 5 * kDay);
    round.kind = pellimore::kPracticeKind;
    Add(round, {KeyLine('e').Right(9, 900)});
    HistoryEntry test =
        Entry("Test: 60 s, 200 common words, English", 60, 98, kFirstDay + 6 * kDay);
    test.kind = pellimore::kTestKind;
    Add(test, {KeyLine('e').Right(9, 900)});
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    QCOMPARE(page.kindBox()->count(), 4);
    QCOMPARE(page.kindBox()->itemText(0), QStringLiteral("Every kind"));
    // The first choice filters nothing: three exercises, one practice round and one test.
    QCOMPARE(page.speedSeries()->count(), 5);
    const struct {
      int choice;
      QList<QPointF> points;
    } kKinds[] = {
        {1, {{At(kFirstDay), 30}, {At(kFirstDay + kDay), 45}, {At(kFirstDay + 4 * kDay), 40}}},
        {2, {{At(kFirstDay + 5 * kDay), 50}}},
        {3, {{At(kFirstDay + 6 * kDay), 60}}}};
    // The choices split the five points with none left out and none shown twice: 3 + 1 + 1.
    for (const auto& kind : kKinds) {
      page.kindBox()->setCurrentIndex(kind.choice);
      QCOMPARE(Points(page.speedSeries()), kind.points);
    }
  }

  void listsTheWeakKeysAndTheMistypedWordsOfAllThree() {
    AddThreeExercises();
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    QCOMPARE(page.scopeBox()->count(), 1);
    QTableWidget* keys = page.weakKeysTable();
    // Keys are added up over all exercises, so e has one row although it was typed in each of the
    // three.
    QCOMPARE(keys->rowCount(), 3);
    QCOMPARE(keys->item(0, 0)->text(), QStringLiteral("q"));
    // q was typed right twice and missed twice, so half of its 4 presses were wrong. Its time is
    // 600 ms over the 2 right, which gives 300 ms.
    QCOMPARE(keys->item(0, 1)->text(), QStringLiteral("50.0%"));
    QCOMPARE(keys->item(0, 2)->text(), QStringLiteral("300 ms"));
    QCOMPARE(keys->item(0, 3)->text(), QStringLiteral("new"));
    // The weakest key comes first: e has 1 miss in 28 presses, about 3.6 %. Space, never missed,
    // is listed last rather than left out.
    QCOMPARE(keys->item(1, 0)->text(), QStringLiteral("e"));
    QCOMPARE(keys->item(2, 0)->text(), QStringLiteral("space"));
    // The words are "quiet" and "the". The second miss of q names no word, since its list of words
    // is shorter than its misses, and adds no row.
    QCOMPARE(page.wordsList()->count(), 2);
    QCOMPARE(page.wordsList()->item(0)->text(), QStringLiteral("quiet (1 exercise)"));
  }

  // A screen reader's user walks the page with Tab and reads the tables with the arrow keys:
  // Tab leaves the table, and each control says what it is.
  void tabLeavesTheTablesAndEveryListIsNamed() {
    AddThreeExercises();
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    QVERIFY(!page.weakKeysTable()->tabKeyNavigation());
    QCOMPARE(page.weakKeysTable()->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(page.weakKeysTable()->accessibleName(), QStringLiteral("Weakest keys"));
    QCOMPARE(page.wordsList()->accessibleName(), QStringLiteral("Most often mistyped words"));
    QCOMPARE(page.scopeBox()->accessibleName(), QStringLiteral("Show"));
  }

  // A key typed right only as the first of an exercise has no time, which a 0 would misstate;
  // one never typed right has none right.
  void aKeyWithNoTimedPressShowsNoTime() {
    // The time is an average over timed presses only. f has 1 - 1 = 0 of them; d has 3 - 1 = 2, so
    // 400 ms gives 200 ms, where dividing by all three would give 133.
    Add(Entry("Drill", 30, 91), {KeyLine('f').Right(1).Untimed(1), KeyLine('j').Missed("k"),
                                 KeyLine('d').Right(3, 400).Untimed(1)});
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    QTableWidget* keys = page.weakKeysTable();
    // Looked up by key name, so the test does not depend on the order of the rows.
    QMap<QString, QTableWidgetItem*> times;
    for (int row = 0; row < keys->rowCount(); ++row) {
      times.insert(keys->item(row, 0)->text(), keys->item(row, 2));
    }
    QCOMPARE(times.size(), 3);
    // A dash stands for "typed right but never timed", and its tooltip explains it; "none right"
    // below is kept for a key with no right press at all.
    QCOMPARE(times[QStringLiteral("f")]->text(), QStringLiteral("\u2014"));
    QVERIFY(times[QStringLiteral("f")]->toolTip().startsWith(QStringLiteral("No time: ")));
    QCOMPARE(times[QStringLiteral("j")]->text(), QStringLiteral("none right"));
    QCOMPARE(times[QStringLiteral("d")]->text(), QStringLiteral("200 ms"));
  }

  // Labels are printed without decimals, so a tick between two whole numbers would be
  // labelled with a value it does not stand at (1, 1, 2, 2, 3 under three exercises).
  void everyTickOfTheChartStandsAtAWholeNumber_data() {
    // Qt Test runs the function of the same name without _data once for each row. The rows vary
    // how far both scales reach, as the steps between ticks depend on the range.
    QTest::addColumn<int>("exercises");
    QTest::addColumn<double>("lowestAccuracy");
    QTest::newRow("one exercise") << 1 << 94.9;
    QTest::newRow("three") << 3 << 91.0;
    QTest::newRow("eight") << 8 << 62.0;
    QTest::newRow("forty") << 40 << 17.0;
  }

  void everyTickOfTheChartStandsAtAWholeNumber() {
    QFETCH(int, exercises);
    QFETCH(double, lowestAccuracy);
    for (int index = 0; index < exercises; ++index) {
      // The speeds rise by 1.3 each, from 20 up to 70.7 with forty exercises, so their range grows
      // with the count. Only the first exercise has the low accuracy, which sets how far down that
      // scale must go.
      Add(Entry("Drill", 20.0 + index * 1.3, index == 0 ? lowestAccuracy : 99.0,
                kFirstDay + index * kDay),
          {KeyLine('e').Right(9, 900)});
    }
    ProgressPage page(m_store.get(), Status::Ok(), Drill(), QStringLiteral("Drill"));
    QList<QAbstractAxis*> axes = page.speedSeries()->attachedAxes();
    // Both series run along time, so only the accuracy's own scale is added: time, speed and
    // accuracy make three.
    axes.append(page.accuracySeries()->attachedAxes().last());
    QCOMPARE(axes.size(), 3);
    for (const QAbstractAxis* each : axes) {
      if (qobject_cast<const QDateTimeAxis*>(each) != nullptr) {
        continue;  // along time, labelled by day
      }
      const auto* axis = qobject_cast<const QValueAxis*>(each);
      QVERIFY(axis != nullptr);
      const QList<double> ticks = TickValues(axis);
      // Fewer than two ticks would give no scale to read; the upper limit keeps the labels few.
      QVERIFY2(ticks.size() >= 2 && ticks.size() <= 6, qPrintable(axis->titleText()));
      for (const double tick : ticks) {
        // Compared exactly, without tolerance: five ticks from 0 to 50 would put one at 12.5 and
        // fail.
        QVERIFY2(tick == std::round(tick),
                 qPrintable(axis->titleText() + QStringLiteral(": %1").arg(tick)));
      }
    }
    // The single points stay marked on the line even with forty exercises.
    QCOMPARE(page.speedSeries()->pointsVisible(), true);
  }

  // One exercise is a point and no line yet: the chart says what makes a trend.
  void oneExerciseAsksForAnother() {
    Add(Entry("Drill", 30, 91, kFirstDay), {KeyLine('e').Right(9, 900)});
    ProgressPage page(m_store.get(), Status::Ok(), Drill(), QStringLiteral("Drill"));
    QCOMPARE(page.chartView()->chart()->title(),
             QStringLiteral("Type one more exercise to see a trend"));
    QVERIFY(page.chartSummary().endsWith(QStringLiteral("Type one more exercise to see a trend.")));
    const auto* time =
        qobject_cast<const QDateTimeAxis*>(page.speedSeries()->attachedAxes().first());
    // With one exercise the earliest and latest times are the same, so the axis needs room added
    // on both sides to have any width.
    QVERIFY(time->min().toMSecsSinceEpoch() < At(kFirstDay));
    QVERIFY(time->max().toMSecsSinceEpoch() > At(kFirstDay));
  }

  // Ten of the weakest keys show before the table scrolls.
  void tenWeakKeysShowBeforeTheTableScrolls() {
    std::vector<KeyLine> keys;
    // Twelve keys, a to l, each missed once in four presses: more than the ten that have to fit.
    for (char key = 'a'; key < 'a' + 12; ++key) {
      keys.push_back(KeyLine(key).Right(3, 300).Missed("x"));
    }
    Add(Entry("Drill", 30, 91, kFirstDay), keys);
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    page.show();
    // Row positions and the height of the viewport are settled only once the window has been shown
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableWidget* table = page.weakKeysTable();
    QVERIFY(table->rowCount() >= 10);
    // Row 9 is the tenth. Its position is measured from the top of the viewport, so its lower edge
    // must not pass the viewport's height.
    QVERIFY2(table->rowViewportPosition(9) + table->rowHeight(9) <= table->viewport()->height(),
             qPrintable(QStringLiteral("%1 of %2")
                            .arg(table->rowViewportPosition(9))
                            .arg(table->viewport()->height())));
    QCOMPARE(table->accessibleName(), QStringLiteral("Weakest keys"));
    QCOMPARE(page.wordsList()->accessibleName(), QStringLiteral("Most often mistyped words"));
  }

  void anEmptyHistorySaysWhatWillAppear() {
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    QCOMPARE(page.stack()->currentIndex(), 0);
    QVERIFY(page.emptyLabel()->text().startsWith(QStringLiteral("No exercises yet.")));
    // With no exercises there is nothing to build a course or a practice round from, so both
    // buttons are off.
    QVERIFY(!page.courseButton()->isEnabled());
    QVERIFY(!page.practiseButton()->isEnabled());
    QVERIFY(page.speedSeries()->points().isEmpty());
  }

  void anUnreadableHistorySaysWhy() {
    // The store is null here, so the page has to rely on the status alone, and its reason ends the
    // message.
    ProgressPage page(nullptr, Status::Failure("file is not a database"), ExerciseFilter::All(),
                      QString());
    QCOMPARE(page.stack()->currentIndex(), 0);
    QCOMPARE(page.emptyLabel()->text(),
             QStringLiteral("The history could not be read: file is not a database"));
    QVERIFY(!page.exportButton()->isEnabled());
  }

  void theButtonsHaveMnemonicsAndAskForTheirActions() {
    AddThreeExercises();
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    // The ampersand marks the letter that works with Alt: B here and P for the other button.
    QCOMPARE(page.courseButton()->text(), QStringLiteral("&Build course from history"));
    QCOMPARE(page.practiseButton()->text(), QStringLiteral("&Practise weak keys"));
    // The page only emits a signal and leaves the action to whoever is connected. A click on a
    // disabled button emits nothing, so the test needs the stored exercises as well.
    QSignalSpy course(&page, &ProgressPage::buildCourseRequested);
    QSignalSpy practise(&page, &ProgressPage::practiseRequested);
    page.courseButton()->click();
    page.practiseButton()->click();
    QCOMPARE(course.count(), 1);
    QCOMPARE(practise.count(), 1);
  }

  void exportsTheHistoryOrSaysWhyNot() {
    AddThreeExercises();
    ProgressPage page(m_store.get(), Status::Ok(), ExerciseFilter::All(), QString());
    const QString path = QString::fromStdString(m_folder->File("out.csv"));
    QVERIFY(page.ExportTo(path));
    const std::string csv = pellimore::test_support::ReadBytes(path.toStdString());
    QVERIFY(csv.starts_with("Date,"));
    // One line for the header and one for each of the three exercises, the last also ended by a
    // line break.
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 4);
    QCOMPARE(page.noteLabel()->text(), QStringLiteral("History exported to %1.").arg(path));
    QVERIFY(!page.noteLabel()->isHidden());

    QStringList shown;
    // Takes the message in place of a real box, which would wait for a user. The handler refers to
    // a local list, so it is removed right after the export, before a failing check could leave
    // the function.
    SetMessageBoxHandler([&](const std::string&, const std::string& text) {
      shown << QString::fromStdString(text);
    });
    // The folder "missing" does not exist, so the file cannot be created there.
    QVERIFY(!page.ExportTo(QString::fromStdString(m_folder->File("missing/out.csv"))));
    SetMessageBoxHandler({});
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith(QStringLiteral("The history could not be exported: ")));
    // The note of the earlier success is taken away, so it does not contradict the failure.
    QVERIFY(page.noteLabel()->isHidden());
  }
};

// Supplies main, with the application object that widgets need. The test class is declared in a
// .cpp file, so the code moc generates for it has to be included below the class.
QTEST_MAIN(ProgressPageTest)
#include "ProgressPageTest.moc"

// The end sheet, its dialogs and the Progress page in the test language, where every text that
// goes through the catalogue shows bracketed: any plain English word left on them is a text
// that does not. And in German, the numbers and dates they show take the language's form.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QScatterSeries>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "gui/progress/ProgressPage.h"
#include "gui/results/EndSheet.h"
#include "gui/results/ErrorKeyboardView.h"
#include "gui/results/LoadCourseDialog.h"
#include "gui/results/StatisticsPage.h"
#include "gui/widgets/Translation.h"
#include "history/SqliteHistory.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "tests/app/ModalAnswerer.h"
#include "tests/app/TypedDrill.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/Translation.h"

namespace {

using pellimore::test_support::Entry;
using pellimore::test_support::KeyLine;
using pellimore::test_support::kGermanLocale;
using pellimore::test_support::Statistics;
using pellimore::test_support::Translated;

constexpr const char* kPseudo = "en@pseudo";

// What is left of a text once its bracketed (translated) parts and its mnemonics are taken
// out has no English word in it: a name the user gave, a key or a number may stand there.
bool IsPlainEnglish(const QString& text) {
  static const QRegularExpression bracketed(QStringLiteral("\\[[^\\[\\]]*\\]"));
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QString rest = text;
  rest.remove(QLatin1Char('&'));
  for (qsizetype before = -1; before != rest.size();) {
    before = rest.size();
    rest.remove(bracketed);
  }
  return rest.contains(word);
}

// Every text a user reads or hears on the visible controls of `window`: titles, labels,
// buttons, boxes' items, table headers, tooltips and accessible names, each with where it
// stands. Qt's standard buttons are left out: Qt's own catalogue speaks for them, and it
// has no test language.
QStringList ShownTexts(QWidget& window) {
  QStringList texts;
  const auto add = [&texts](const QWidget* where, const QString& what, const QString& text) {
    if (!text.isEmpty()) {
      texts << QStringLiteral("%1 %2 %3: %4")
                   .arg(QString::fromLatin1(where->metaObject()->className()), where->objectName(),
                        what, text);
    }
  };
  add(&window, QStringLiteral("title"), window.windowTitle());
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    if (widget != &window && !widget->isVisibleTo(&window)) {
      continue;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
      if (box != nullptr && box->standardButton(button) != QDialogButtonBox::NoButton) {
        continue;
      }
      add(widget, QStringLiteral("text"), button->text());
    }
    add(widget, QStringLiteral("accessible name"), widget->accessibleName());
    add(widget, QStringLiteral("tooltip"), widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      add(widget, QStringLiteral("label"),
          label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
              ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
              : label->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      add(widget, QStringLiteral("title"), group->title());
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      for (int item = 0; item < combo->count(); ++item) {
        add(widget, QStringLiteral("item"), combo->itemText(item));
      }
    }
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
      for (int column = 0; column < table->columnCount(); ++column) {
        add(widget, QStringLiteral("header"), table->horizontalHeaderItem(column)->text());
        for (int row = 0; row < table->rowCount(); ++row) {
          add(widget, QStringLiteral("cell tooltip"), table->item(row, column)->toolTip());
          add(widget, QStringLiteral("cell spoken"),
              table->item(row, column)->data(Qt::AccessibleTextRole).toString());
        }
      }
    }
    if (auto* view = qobject_cast<QChartView*>(widget)) {
      QChart* chart = view->chart();
      add(widget, QStringLiteral("chart title"), chart->title());
      for (const QAbstractAxis* axis : chart->axes()) {
        add(widget, QStringLiteral("axis"), axis->titleText());
      }
      for (const QAbstractSeries* series : chart->series()) {
        add(widget, QStringLiteral("legend"), series->name());
      }
    }
  }
  return texts;
}

QStringList PlainEnglishIn(QWidget& window) {
  QStringList plain;
  for (const QString& text : ShownTexts(window)) {
    if (IsPlainEnglish(text.section(QStringLiteral(": "), 1))) {
      plain << text;
    }
  }
  return plain;
}

// A typed and finished exercise with errors, its end sheet with where the errors were, as
// the program shows it.
struct FinishedSheet {
  FinishedSheet() {
    TypeFinishedDrill(session, clock, folder);
    session.settings().default_report = 3;
    session.settings().other_pathname = folder.path().toStdString();
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    session.keyboards().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/keyboards.txt");
    sheet = std::make_unique<CEndSheet>(session);
    sheet->SetErrorKeyboard(
        new CErrorKeyboardView(session.guideKeyboard(), session.exercise().keyStats()));
    sheet->show();
  }

  QTemporaryDir folder;
  pellimore::ManualClock clock{1000, 1797500000};
  pellimore::Session session;
  std::unique_ptr<CEndSheet> sheet;
};

// A history of up to three exercises over five days, with a key typed right only untimed
// and a word mistyped.
struct History {
  static constexpr std::time_t kDay = 24 * 3600;
  static constexpr std::time_t kFirstDay = 1'800'000'000;

  explicit History(int exercises = 3) {
    QVERIFY(store.Open(folder.File("history.sqlite")).ok());
    Add(Entry("Drill", 30, 91, kFirstDay),
        {KeyLine('q').Right(2, 600).Missed("ww", "aa", {"quiet"}),
         KeyLine('z').Right(1).Untimed(1).Missed("x")});
    if (exercises == 1) {
      return;
    }
    Add(Entry("Prose", 45.5, 96, kFirstDay + kDay),
        {KeyLine('e').Right(9, 900).Missed("r", "", {"the"})});
    Add(Entry("Drill", 40, 99, kFirstDay + 4 * kDay), {KeyLine(' ').Right(5, 500)});
  }
  void Add(const pellimore::HistoryEntry& entry, const std::vector<KeyLine>& keys) {
    QVERIFY(store.Add(entry, *Statistics(keys)).ok());
  }
  static pellimore::ExerciseFilter Drill() {
    return {.exerciseName = "Drill", .textHash = "hash-of-Drill"};
  }

  pellimore::test_support::ScratchFolder folder;
  pellimore::SqliteHistory store;
};

}  // namespace

class ResultsTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    pellimore::SetMessageBoxHandler([](const std::string&, const std::string&) {});
  }
  void cleanup() {
    pellimore::SetMessageBoxHandler({});
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
  }

  // The walk finds a plain text where there is one, and none in a translated one, so that
  // an empty finding below means what it says.
  void plainEnglishIsFoundAndPseudoTextIsNot() {
    QVERIFY(IsPlainEnglish(QStringLiteral("&Make Report...")));
    QVERIFY(IsPlainEnglish(QStringLiteral("[Ðáţé ~] 3 exercises")));
    QVERIFY(!IsPlainEnglish(QStringLiteral("&[Çłöšé ~]")));
    QVERIFY(!IsPlainEnglish(QStringLiteral("[Ţhíš éxérçíšé: Drill ~~~]")));
    QVERIFY(!IsPlainEnglish(QStringLiteral("[Ṗéŕšöñáł ƀéšţ ~][ (1 ~)] 42 %")));
  }

  void endSheetShowsNoPlainEnglish() {
    const Translated pseudo("C.UTF-8", kPseudo);
    InstallTranslators();
    FinishedSheet t;
    const QStringList texts = ShownTexts(*t.sheet);
    // The walk reached the page's controls and the error keyboard's.
    QVERIFY2(texts.filter(QStringLiteral("verdict")).size() == 1, qPrintable(texts.join('\n')));
    QVERIFY2(texts.filter(QStringLiteral("errorKeyboard ")).size() == 1,
             qPrintable(texts.join('\n')));
    const QStringList plain = PlainEnglishIn(*t.sheet);
    QVERIFY2(plain.isEmpty(), qPrintable(plain.join('\n')));

    // The course's question, and the report's save dialog with its filters.
    CLoadCourseDialog question(t.sheet.get());
    question.show();
    const QStringList plainQuestion = PlainEnglishIn(question);
    QVERIFY2(plainQuestion.isEmpty(), qPrintable(plainQuestion.join('\n')));
    question.hide();

    ModalAnswerer answerer;
    QStringList filters;
    answerer.Expect<QFileDialog>([&filters](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      dialog->reject();
    });
    t.sheet->page()->OnMakeReport();
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(filters.size(), 2);
    // Translated, the filters still match the files they name.
    QVERIFY2(filters.front().endsWith(QStringLiteral(" (*.htm *.html)")),
             qPrintable(filters.front()));
    for (const QString& filter : filters) {
      QVERIFY2(!IsPlainEnglish(filter.left(filter.lastIndexOf(QStringLiteral(" (")))),
               qPrintable(filter));
    }

    // The Progress page's export asks where the CSV goes, offering CSV files.
    answerer.Expect<ProgressPage>([](ProgressPage* page) {
      page->exportButton()->click();
      page->reject();
    });
    answerer.Expect<QFileDialog>([&filters](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      dialog->reject();
    });
    t.sheet->page()->OnProgress();
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY(answerer.allAnswered());
    QCOMPARE(filters.size(), 2);
    QVERIFY2(filters.front().endsWith(QStringLiteral(" (*.csv)")), qPrintable(filters.front()));
    for (const QString& filter : filters) {
      QVERIFY2(!IsPlainEnglish(filter.left(filter.lastIndexOf(QStringLiteral(" (")))),
               qPrintable(filter));
    }
  }

  void progressPageShowsNoPlainEnglish() {
    const Translated pseudo("C.UTF-8", kPseudo);
    InstallTranslators();
    History history;
    for (const int scope : {0, 1}) {
      ProgressPage page(&history.store, pellimore::Status::Ok(), History::Drill(),
                        QStringLiteral("Drill"));
      page.scopeBox()->setCurrentIndex(scope);
      page.show();
      const QStringList texts = ShownTexts(page);
      // The chart (speed, accuracy, the best and the rings of exercises ended early), the
      // headers and the tooltip of the untimed key were reached.
      QVERIFY2(texts.filter(QStringLiteral(" legend: ")).size() == 4, qPrintable(texts.join('\n')));
      QVERIFY2(texts.filter(QStringLiteral(" header: ")).size() == 4, qPrintable(texts.join('\n')));
      QVERIFY2(!texts.filter(QStringLiteral(" cell tooltip: ")).isEmpty(),
               qPrintable(texts.join('\n')));
      const QStringList plain = PlainEnglishIn(page);
      QVERIFY2(plain.isEmpty(), qPrintable(plain.join('\n')));
      QVERIFY2(!IsPlainEnglish(page.chartSummary()), qPrintable(page.chartSummary()));
    }

    // One exercise: the chart asks for another.
    History one(1);
    ProgressPage single(&one.store, pellimore::Status::Ok(), pellimore::ExerciseFilter::All(),
                        QString());
    single.show();
    QVERIFY(!single.chartView()->chart()->title().isEmpty());
    const QStringList plain = PlainEnglishIn(single);
    QVERIFY2(plain.isEmpty(), qPrintable(plain.join('\n')));
  }

  // In German the summary's labels run longer, and its figures still line up after them.
  void endSheetSummaryLinesUpInGerman() {
    const Translated german(kGermanLocale, "de");
    InstallTranslators();
    FinishedSheet t;
    QPlainTextEdit* summary = t.sheet->page()->summaryBox();
    const QFontMetricsF metrics(summary->font());
    int labels = 0;
    for (const QString& line : summary->toPlainText().split(QLatin1Char('\n'))) {
      if (line.contains(QLatin1Char('\t'))) {
        const QString label = line.section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(metrics.horizontalAdvance(label) < summary->tabStopDistance(), qPrintable(label));
        ++labels;
      }
    }
    QCOMPARE(labels, 8);
  }

  // In German the figures take a decimal comma, and the chart's dates German month names
  // in the German order, whatever the machine's locale.
  void progressPageNumbersAndDatesInGerman() {
    const Translated german(kGermanLocale, "de");
    InstallTranslators();
    History history;
    ProgressPage page(&history.store, pellimore::Status::Ok(), History::Drill(),
                      QStringLiteral("Drill"));
    QCOMPARE(page.bestSeries()->name(), QStringLiteral("Persönliche Bestleistung: 45,50 WpM"));
    QTableWidget* keys = page.weakKeysTable();
    QStringList rates;
    for (int row = 0; row < keys->rowCount(); ++row) {
      rates << keys->item(row, 1)->text();
    }
    QVERIFY2(rates.contains(QStringLiteral("50,0 %")), qPrintable(rates.join(QLatin1Char('|'))));
    QChart* chart = page.chartView()->chart();
    QCOMPARE(chart->locale().language(), QLocale::German);
    const auto* time = qobject_cast<const QDateTimeAxis*>(chart->axes(Qt::Horizontal).first());
    QVERIFY(time != nullptr);
    QCOMPARE(time->format(), QStringLiteral("d. MMM"));
    QCOMPARE(chart->locale().toString(QDateTime(QDate(2027, 3, 2), QTime(9, 0)), time->format()),
             QStringLiteral("2. März"));
  }
};

QTEST_MAIN(ResultsTranslationTest)
#include "ResultsTranslationTest.moc"

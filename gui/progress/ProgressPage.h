#pragma once

// Windowed program: the Progress page, drawn from the history store.

#include <QDialog>
#include <QRectF>
#include <QString>

#include "history/HistoryStore.h"
#include "history/Progress.h"

class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineSeries;
class QListWidget;
class QPushButton;
class QScatterSeries;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

// Words per minute and accuracy over time, for all exercises or the current one, with the
// personal best marked and the exercises that ended early drawn hollow; the weakest keys of the
// recent exercises with their trend, and the words mistyped most often. Its buttons build a course
// from the history, start a practice of the weak keys (both handled by whoever opened the page) and
// export the history as CSV; a line above them says what became of the course or the export.
class ProgressPage : public QDialog {
  Q_OBJECT

 public:
  // The most points the chart draws; a longer history is drawn as means of runs.
  static constexpr int kMostChartPoints = 1000;

  // `store` may be null when the history cannot be read; `why` then says why. `current`
  // names the exercise just typed (its name empty when there is none).
  ProgressPage(pellimore::HistoryStore* store, const pellimore::Status& why,
               pellimore::ExerciseFilter current, const QString& currentName,
               QWidget* parent = nullptr);
  ~ProgressPage() override;

  // For tests: what the page shows.
  QLineSeries* speedSeries() const { return m_speed; }
  QLineSeries* accuracySeries() const { return m_accuracy; }
  QScatterSeries* bestSeries() const { return m_best; }
  // The hollow points of the exercises that ended before the end of their text.
  QScatterSeries* endedEarlySeries() const { return m_endedEarly; }
  QComboBox* scopeBox() const { return m_scope; }
  QComboBox* kindBox() const { return m_kind; }
  QTableWidget* weakKeysTable() const { return m_weakKeys; }
  QListWidget* wordsList() const { return m_words; }
  QLabel* emptyLabel() const { return m_empty; }
  QStackedWidget* stack() const { return m_stack; }
  QPushButton* courseButton() const { return m_course; }
  QPushButton* practiseButton() const { return m_practise; }
  QPushButton* exportButton() const { return m_export; }
  QLabel* noteLabel() const { return m_note; }
  QGroupBox* weakKeysBox() const { return m_keysBox; }
  QChartView* chartView() const { return m_chartView; }
  // What a screen reader hears of the chart: the last and best speed and the trend.
  QString chartSummary() const;

  // Writes the CSV to `path`; a failure is shown with its reason, a success in the note.
  // True when written.
  bool ExportTo(const QString& path);

  // Shows what became of an action (the course built, say) above the buttons; an empty
  // note clears it.
  void ShowNote(const QString& note);

 signals:
  void buildCourseRequested();
  void practiseRequested();
  // "Export CSV...": whoever opened the page asks for the path and writes it.
  void exportRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void Reload();

 private:
  void CreateChart();
  void keepAxisTitlesWhole(const QRectF& plot);
  void CreateTables();
  void CreateButtons();
  void ShowChart(const pellimore::ProgressData& progress);
  void ShowWeakKeys(const pellimore::ProgressData& progress);
  void ShowWords(const pellimore::ProgressData& progress);

  pellimore::HistoryStore* m_store;
  pellimore::ExerciseFilter m_current;
  QComboBox* m_scope = nullptr;
  QComboBox* m_kind = nullptr;  // in kKindChoices
  QStackedWidget* m_stack = nullptr;
  QScrollArea* m_scroller = nullptr;
  QLabel* m_empty = nullptr;
  QChartView* m_chartView = nullptr;
  QLineSeries* m_speed = nullptr;
  QLineSeries* m_accuracy = nullptr;
  QScatterSeries* m_best = nullptr;
  QScatterSeries* m_endedEarly = nullptr;
  QTableWidget* m_weakKeys = nullptr;
  QGroupBox* m_keysBox = nullptr;
  QListWidget* m_words = nullptr;
  QLabel* m_note = nullptr;
  QPushButton* m_course = nullptr;
  QPushButton* m_practise = nullptr;
  QPushButton* m_export = nullptr;
};

// The name of a key as the page shows it: the character, or a word for the space and the
// control codes.
QString KeyName(unsigned char code);

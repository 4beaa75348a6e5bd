// Opening the Progress page of the window on a history of 100,000 exercises: from reading
// the history to the first full paint of the page, offscreen (bound: median under 200 ms).
// A verdict line follows the figures; the exit status is 1 when the bound is missed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <optional>

#include "bench/BenchVerdict.h"
#include "bench/history/FilledHistory.h"
#include "gui/progress/ProgressPage.h"

namespace pellimore {
namespace {

constexpr int kStored = 100'000;
constexpr double kBoundMs = 200.0;

void OpenProgressPage(benchmark::State& state) {
  static bench::FilledHistory history(kStored);
  SqliteHistory store;
  if (!history.ok() || !store.Open(history.path())) {
    state.SkipWithError("the history could not be made");
    return;
  }
  for (auto _ : state) {
    ProgressPage page(&store, Status::Ok(), ExerciseFilter::All(), QString());
    page.show();
    // grab() paints the whole page, chart included, into a pixmap: the first full paint.
    benchmark::DoNotOptimize(page.grab().width());
  }
}

}  // namespace
}  // namespace pellimore

int main(int argc, char** argv) {
  using namespace pellimore;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  bench::ForMedian(benchmark::RegisterBenchmark("OpenProgressPage/stored:100000", OpenProgressPage)
                       ->Unit(benchmark::kMillisecond));
  bench::MedianReporter reporter;
  bench::RunForMedians(&argc, argv, reporter);
  return bench::MedianVerdict(reporter, "OpenProgressPage/stored:100000",
                              "opening the Progress page with 100,000 stored, to the first "
                              "full paint",
                              1, "ms", kBoundMs)
             ? 0
             : 1;
}

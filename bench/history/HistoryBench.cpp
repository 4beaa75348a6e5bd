// The costs that decide whether the history stays out of the learner's way:
//  - storing one exercise when 10,000 are stored already (bound: median under 5 ms);
//  - reading everything the Progress page shows when 100,000 are stored (bound: median
//    under 200 ms), and the growth of the peak resident memory while doing so (under 50 MB).
// A verdict line for each bound follows the figures; the exit status is 1 when one fails.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "bench/NewRun.h"
#include "bench/history/FilledHistory.h"
#include "history/Progress.h"
#include "history/SqliteHistory.h"

extern char** environ;

namespace pellimore {
namespace {

using bench::FilledHistory;
using bench::MedianReporter;
using bench::TypicalEntry;
using bench::TypicalKeys;
using bench::Verdict;

constexpr int kStoredBeforeAdd = 10'000;
constexpr int kStoredForProgress = 100'000;
constexpr double kAddBoundMs = 5.0;
constexpr double kProgressBoundMs = 200.0;
constexpr long kProgressMemoryBoundKb = 50 * 1024;
constexpr const char* kPeakOption = "--progress-peak";

using Clock = std::chrono::steady_clock;

void AddOneExercise(benchmark::State& state) {
  static FilledHistory history(kStoredBeforeAdd);
  SqliteHistory store;
  if (!history.ok() || !store.Open(history.path())) {
    state.SkipWithError("the history could not be made");
    return;
  }
  const HistoryEntry entry = TypicalEntry(7);
  const std::unique_ptr<CKeyStatistics> keys = TypicalKeys(7);
  for (auto _ : state) {
    if (Status status = store.Add(entry, *keys); !status) {
      state.SkipWithError(status.reason().c_str());
      break;
    }
  }
}

FilledHistory& LongHistory() {
  static FilledHistory history(kStoredForProgress);
  return history;
}

void ReadProgressPage(benchmark::State& state) {
  FilledHistory& history = LongHistory();
  SqliteHistory store;
  if (!history.ok() || !store.Open(history.path())) {
    state.SkipWithError("the history could not be made");
    return;
  }
  for (auto _ : state) {
    ProgressData progress;
    if (Status status = ReadProgress(store, ExerciseFilter::All(), progress); !status) {
      state.SkipWithError(status.reason().c_str());
      break;
    }
    if (progress.points.size() != static_cast<std::size_t>(kStoredForProgress)) {
      state.SkipWithError("not every exercise was read");
      break;
    }
    benchmark::DoNotOptimize(progress.weakKeys.data());
  }
}

// Run as `bench-history --progress-peak PATH`: opens the history, reads the Progress page
// and prints the growth of the peak resident memory in kB, -1 when it could not be measured.
int ReportPeakGrowthOfProgress(const char* path) {
  SqliteHistory store;
  if (!store.Open(path)) {
    std::printf("-1\n");
    return 0;
  }
  // Resets the peak to the present size, so that the peak after the reading is its own.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = bench::StatusKilobytes("VmRSS").value_or(-1);
  ProgressData progress;
  const bool read = ReadProgress(store, ExerciseFilter::All(), progress).ok();
  const long peak = bench::StatusKilobytes("VmHWM").value_or(-1);
  std::printf("%ld\n", read && before >= 0 && peak >= 0 ? peak - before : -1L);
  return 0;
}

// Measured in a new run of this program: in this one, memory freed by the benchmarks before
// would be taken again without counting.
long PeakGrowthOfProgressKilobytes() {
  if (!LongHistory().ok()) {
    return -1;
  }
  return bench::NumberFromNewRun({"bench-history", kPeakOption, LongHistory().path()});
}

}  // namespace
}  // namespace pellimore

int main(int argc, char** argv) {
  using namespace pellimore;
  if (argc == 3 && std::string(argv[1]) == kPeakOption) {
    return ReportPeakGrowthOfProgress(argv[2]);
  }
  using namespace pellimore::bench;
  ForMedian(benchmark::RegisterBenchmark("AddExercise/stored:10000", AddOneExercise)
                ->Unit(benchmark::kMillisecond));
  ForMedian(benchmark::RegisterBenchmark("ReadProgress/stored:100000", ReadProgressPage)
                ->Unit(benchmark::kMillisecond));
  MedianReporter reporter;
  RunForMedians(&argc, argv, reporter);

  bool pass = true;
  pass &= MedianVerdict(reporter, "AddExercise/stored:10000",
                        "storing one exercise with 10,000 stored", 3, "ms", kAddBoundMs);
  pass &= MedianVerdict(reporter, "ReadProgress/stored:100000",
                        "reading the Progress page with 100,000 stored", 1, "ms", kProgressBoundMs);
  char line[160];
  const long growth = PeakGrowthOfProgressKilobytes();
  std::snprintf(line, sizeof line, "peak memory growth reading it: %ld kB (bound %ld kB)", growth,
                kProgressMemoryBoundKb);
  pass &= Verdict(growth >= 0 && growth < kProgressMemoryBoundKb, line);
  return pass ? 0 : 1;
}

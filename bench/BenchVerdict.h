#pragma once

// The medians of a benchmark run, kept for the verdict lines that follow the figures, and
// the steps every benchmark program takes to get them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pellimore::bench {

// Passes every run to the console and keeps the medians for the verdicts.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median" && !run.error_occurred) {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::optional<double> Median(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? std::nullopt : std::optional<double>(found->second);
  }

 private:
  std::map<std::string, double> medians_;
};

inline bool Verdict(bool pass, const std::string& what) {
  std::printf("%s  %s\n", pass ? "PASS" : "FAIL", what.c_str());
  return pass;
}

// Repetitions enough for a median that one busy moment of the machine does not move.
inline constexpr int kMedianRepetitions = 9;

// A registered benchmark run kMedianRepetitions times, reporting only their aggregates, so
// that MedianReporter keeps its median.
inline benchmark::internal::Benchmark* ForMedian(benchmark::internal::Benchmark* benchmark) {
  return benchmark->Repetitions(kMedianRepetitions)->ReportAggregatesOnly(true);
}

// Runs every registered benchmark (taking Google Benchmark's own options from the command
// line) and keeps the medians in `reporter`.
inline void RunForMedians(int* argc, char** argv, MedianReporter& reporter) {
  benchmark::Initialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

// The verdict on one median against its bound: "WHAT: median 1.234 ms (bound 5 ms)", with
// `decimals` digits; a benchmark that did not run fails.
inline bool MedianVerdict(const MedianReporter& reporter, const std::string& name,
                          const std::string& what, int decimals, const char* unit, double bound) {
  const std::optional<double> median = reporter.Median(name);
  char line[256];
  std::snprintf(line, sizeof line, "%s: median %.*f %s (bound %.0f %s)", what.c_str(), decimals,
                median.value_or(-1), unit, bound, unit);
  return Verdict(median && *median < bound, line);
}

}  // namespace pellimore::bench

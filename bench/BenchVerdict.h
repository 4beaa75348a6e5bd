#pragma once

// The medians of a benchmark run, kept for the verdict lines that follow the figures.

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

}  // namespace pellimore::bench

#pragma once

// The wall-clock time of one iteration of each benchmark run, kept for the bounds that a
// benchmark program checks after its figures.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace pellimore::bench {

// Passes every run to the console and keeps its time per iteration, in seconds, under the
// benchmark's name, followed by "/" and its arguments when it has any
// ("BM_ReadExerciseInfo", "BM_PasteIntoPrompt/1000").
class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) {
          name += "/" + run.run_name.args;
        }
        seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& seconds() const { return seconds_; }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace pellimore::bench

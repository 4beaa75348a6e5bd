#include "results/MarkedText.h"

#include <cmath>

namespace pellimore {

std::vector<std::vector<MarkedRun>> MarkTypedText(const CTypingExercise& exercise) {
  std::vector<std::vector<MarkedRun>> lines;
  const CLineList& source = exercise.sourceLines();
  const CLineList& typed = exercise.typedLines();
  for (int row = 0; row < source.GetLineCount(); ++row) {
    const std::string_view wanted = source.LineView(row);
    const std::string_view got =
        row < typed.GetLineCount() ? typed.LineView(row) : std::string_view();
    std::vector<MarkedRun> runs;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      Mark mark = Mark::kUntyped;
      if (i < got.size()) {
        mark = got[i] == wanted[i] ? Mark::kRight : Mark::kWrong;
      }
      if (runs.empty() || runs.back().mark != mark) {
        runs.push_back({.mark = mark, .text = {}});
      }
      runs.back().text += wanted[i];
    }
    lines.push_back(std::move(runs));
  }
  return lines;
}

std::string VerdictLine(double wordsPerMinute, double accuracy,
                        const std::optional<double>& earlierBest, bool historyKept) {
  const long speed = std::lround(wordsPerMinute);
  std::string line = std::to_string(speed) + " words per minute, " +
                     std::to_string(std::lround(std::max(accuracy, 0.0))) + " % accurate";
  if (!historyKept) {
    return line;
  }
  if (!earlierBest) {
    return line + ": your first go at this exercise";
  }
  const long best = std::lround(*earlierBest);
  if (speed >= best) {
    return line + ": your best on this exercise";
  }
  return line + ": " + std::to_string(best - speed) + " short of your best, " +
         std::to_string(best);
}

}  // namespace pellimore

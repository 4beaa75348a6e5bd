#include "results/MarkedText.h"

#include <cmath>

#include "platform/Translate.h"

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
  const std::string line =
      // TRANSLATORS: the end sheet's line on the exercise: speed and accuracy, whole numbers;
      // then, after a colon, how it compares with the best before.
      FillIn(Translate("%s words per minute, %s %% accurate"),
             {std::to_string(speed), std::to_string(std::lround(std::max(accuracy, 0.0)))});
  if (!historyKept) {
    return line;
  }
  if (!earlierBest) {
    return FillIn(Translate("%s: your first go at this exercise"), {line});
  }
  const long best = std::lround(*earlierBest);
  if (speed >= best) {
    return FillIn(Translate("%s: your best on this exercise"), {line});
  }
  // TRANSLATORS: %1$s is the line above, %2$s how many words per minute short, %3$s the best.
  return FillIn(Translate("%s: %s short of your best, %s"),
                {line, std::to_string(best - speed), std::to_string(best)});
}

}  // namespace pellimore

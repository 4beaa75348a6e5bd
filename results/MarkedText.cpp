#include "results/MarkedText.h"

#include <algorithm>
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
  const std::string accurate = std::to_string(std::lround(std::max(accuracy, 0.0)));
  // TRANSLATORS: the end sheet's first line: the speed, then the share of right keystrokes.
  std::string line = FillIn(
      TranslatePlural("%s word per minute, %s %% accurate", "%s words per minute, %s %% accurate",
                      static_cast<unsigned long>(std::max(speed, 0L))),
      {std::to_string(speed), accurate});
  if (!historyKept) {
    return line;
  }
  if (!earlierBest) {
    // TRANSLATORS: follows the speed and accuracy of the end sheet's first line.
    return line + Translate(": your first go at this exercise");
  }
  const long best = std::lround(*earlierBest);
  if (speed >= best) {
    // TRANSLATORS: follows the speed and accuracy of the end sheet's first line.
    return line + Translate(": your best on this exercise");
  }
  // TRANSLATORS: follows the speed and accuracy of the end sheet's first line: how many words
  // per minute short of the best of the earlier goes, then that best.
  return line + FillIn(TranslatePlural(": %s short of your best, %s", ": %s short of your best, %s",
                                       static_cast<unsigned long>(best - speed)),
                       {std::to_string(best - speed), std::to_string(best)});
}

}  // namespace pellimore

/*
 * Checks the two results a learner sees after an exercise: the text split into marked runs, and
 * the one-line verdict. The first test compares source lines with typed lines through
 * MarkTypedText; the second feeds figures straight to VerdictLine and needs no exercise.
 */
#include "results/MarkedText.h"

#include <gtest/gtest.h>

#include "tests/results/ResultsTestSupport.h"

namespace pellimore {
namespace {

using test_support::SetLines;

// Each character of the text marked as the learner left it: right, wrong (showing what was
// to be typed) or not reached; a wrong space stays a space of its own run.
TEST(MarkedText, MarksEachCharacterAsTypedRightWrongOrNotAtAll) {
  CTypingExercise exercise;
  SetLines(exercise, {"ab cd", "ef", "gh"}, {"ax cd", "e"}, 1, 1);
  const auto lines = MarkTypedText(exercise);
  ASSERT_EQ(lines.size(), 3u);
  // Neighbours with the same mark share a run, so the correct space joins cd. The wrong character
  // shows the expected b, not the typed x.
  EXPECT_EQ(lines[0], (std::vector<MarkedRun>{{.mark = Mark::kRight, .text = "a"},
                                              {.mark = Mark::kWrong, .text = "b"},
                                              {.mark = Mark::kRight, .text = " cd"}}));
  EXPECT_EQ(lines[1], (std::vector<MarkedRun>{{.mark = Mark::kRight, .text = "e"},
                                              {.mark = Mark::kUntyped, .text = "f"}}));
  // A line with nothing typed still gets its run.
  EXPECT_EQ(lines[2], (std::vector<MarkedRun>{{.mark = Mark::kUntyped, .text = "gh"}}));
}

TEST(MarkedText, TheVerdictLeadsWithTheFiguresAndComparesWithTheBest) {
  struct Case {
    const char* name;
    std::optional<double> best;
    bool kept;
    const char* line;
  };
  // 41.6 shows as 42 and 45.4 as 45, and the shortfall of 3 agrees with those figures, where
  // rounding the raw 3.8 would give 4. Without a best, kept decides between a first go and no
  // comparison.
  const Case cases[] = {
      {.name = "best",
       .best = 40.0,
       .kept = true,
       .line = "42 words per minute, 96 % accurate: your best on this exercise"},
      {.name = "short",
       .best = 45.4,
       .kept = true,
       .line = "42 words per minute, 96 % accurate: 3 short of your best, 45"},
      {.name = "first",
       .best = std::nullopt,
       .kept = true,
       .line = "42 words per minute, 96 % accurate: your first go at this exercise"},
      {.name = "no history",
       .best = std::nullopt,
       .kept = false,
       .line = "42 words per minute, 96 % accurate"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VerdictLine(41.6, 96.2, c.best, c.kept), c.line) << c.name;
  }
}

}  // namespace
}  // namespace pellimore

// Types every shipped exercise as a person types it: each line as it reads on the screen,
// indentation included, and one press of the space bar (or of Enter) where a line ends
// and the next begins. A line end that expects no keystroke, or two, puts every later
// character out of step, so a course that a careful typist cannot finish without errors
// fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "results/Summary.h"
#include "tests/data/ShippedFiles.h"

namespace pellimore {

namespace {

using test_support::ExerciseParts;
using test_support::ReadExerciseParts;

// A steady typist: one key every 200 ms.
constexpr Tick kKeyInterval = 200;

// What the learner sees of a line: its text without the invisible spaces at its end.
std::string VisibleText(const std::string& line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// The visible lines of the exercise's text that hold something to type.
std::vector<std::string> VisibleLines(const ExerciseParts& parts) {
  std::vector<std::string> lines;
  for (const std::string& line : parts.text) {
    if (!VisibleText(line).empty()) {
      lines.push_back(VisibleText(line));
    }
  }
  return lines;
}

struct TypedRun {
  int keys = 0;
  int errors = 0;
  bool finishedOnLastKey = false;
  ExerciseFigures figures;
  std::string summary;
};

// Types the lines through the keystroke processor, pressing `lineEnd` between two lines.
TypedRun TypeAsAPerson(const std::string& path, const std::vector<std::string>& lines,
                       int lineEnd) {
  ManualClock clock;
  CTypingExercise exercise;
  EXPECT_TRUE(exercise.LoadExercise(path).ok());
  TypedRun run;
  auto press = [&](int code) {
    EXPECT_FALSE(exercise.finished()) << "the exercise ended before key " << run.keys + 1;
    clock.Advance(kKeyInterval);
    exercise.ProcessChar(code);
    ++run.keys;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      press(lineEnd);
    }
    for (char ch : lines[i]) {
      press(static_cast<unsigned char>(ch));
    }
  }
  run.finishedOnLastKey = exercise.finished();
  run.errors = exercise.keyStats().m_errorCount;
  run.figures = ComputeFigures(exercise);
  run.summary = FormatSummary(exercise);
  return run;
}

// The value of one line of the summary ("Total errors made:\t0\r\n").
std::string SummaryValue(const std::string& summary, const std::string& label) {
  const std::size_t at = summary.find(label + "\t");
  if (at == std::string::npos) {
    return "(no " + label + ")";
  }
  const std::size_t start = at + label.size() + 1;
  return summary.substr(start, summary.find('\r', start) - start);
}

class TypedNaturally : public ::testing::TestWithParam<ExerciseEntry> {};

TEST_P(TypedNaturally, EndsWithoutAnErrorWhetherLinesEndWithSpaceOrEnter) {
  const ExerciseEntry& entry = GetParam();
  const ExerciseParts parts = ReadExerciseParts(entry.path);
  const std::vector<std::string> lines = VisibleLines(parts);
  ASSERT_FALSE(lines.empty());
  int visibleCharacters = 0;
  for (const std::string& line : lines) {
    visibleCharacters += static_cast<int>(line.size());
  }
  const int keys = visibleCharacters + static_cast<int>(lines.size()) - 1;

  for (const int lineEnd : {kSpace, kEnter}) {
    SCOPED_TRACE(lineEnd == kSpace ? "space bar at each line end" : "Enter at each line end");
    const TypedRun run = TypeAsAPerson(entry.path, lines, lineEnd);
    EXPECT_EQ(run.keys, keys);
    EXPECT_TRUE(run.finishedOnLastKey);
    EXPECT_EQ(run.errors, 0);
    EXPECT_EQ(run.figures.errorsMade, 0);
    EXPECT_EQ(run.figures.errorsRemaining, 0);
    EXPECT_DOUBLE_EQ(run.figures.accuracy, 100.0);
    // Every key was a character of the text, the line ends included.
    EXPECT_EQ(run.figures.charactersTyped, keys);
    EXPECT_EQ(run.figures.elapsedMilliseconds, static_cast<std::uint32_t>(keys - 1) * kKeyInterval);
    EXPECT_EQ(SummaryValue(run.summary, "Total errors made:"), "0");
    EXPECT_EQ(SummaryValue(run.summary, "Errors uncorrected:"), "0");
    EXPECT_EQ(SummaryValue(run.summary, "% Accuracy:"), "100.00");
    EXPECT_EQ(SummaryValue(run.summary, "Total characters typed:"), std::to_string(keys));
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<ExerciseEntry>& info) {
  return test_support::Identifier(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Course, TypedNaturally,
                         ::testing::ValuesIn(test_support::ShippedExercises()), TestNameOf);

// ---- The prose reads back as prose -----------------------------------------------------

std::vector<ExerciseEntry> ShippedProse() {
  std::vector<ExerciseEntry> prose;
  for (const ExerciseEntry& entry : test_support::ShippedExercises()) {
    if (test_support::IsProse(entry)) {
      prose.push_back(entry);
    }
  }
  return prose;
}

// The words of a text split at spaces, with how often each occurs.
std::map<std::string, int> WordCounts(const std::string& text) {
  std::map<std::string, int> counts;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    ++counts[word];
  }
  return counts;
}

class ProseText : public ::testing::TestWithParam<ExerciseEntry> {};

// Joined as the file stands, in the order they are typed, the lines must give back the
// prose they wrap: no word glued to the next across a line end, no double space, and the
// same words as the lines hold one by one.
TEST_P(ProseText, LinesJoinIntoTheTextTheyWrap) {
  const ExerciseParts parts = ReadExerciseParts(GetParam().path);
  std::string joined;
  std::map<std::string, int> lineWords;
  for (const std::string& line : parts.text) {
    joined += line;
    for (const auto& [word, count] : WordCounts(line)) {
      lineWords[word] += count;
    }
  }
  ASSERT_FALSE(joined.empty());
  const std::size_t doubleSpace = joined.find("  ");
  EXPECT_EQ(doubleSpace, std::string::npos) << Cp1252ToUtf8(joined.substr(
      doubleSpace == std::string::npos ? 0 : doubleSpace - std::min<std::size_t>(doubleSpace, 20),
      40));
  EXPECT_NE(joined.front(), ' ');
  EXPECT_NE(joined.back(), ' ');
  const std::map<std::string, int> joinedWords = WordCounts(joined);
  for (const auto& [word, count] : joinedWords) {
    const auto inLines = lineWords.find(word);
    EXPECT_EQ(inLines == lineWords.end() ? 0 : inLines->second, count)
        << Cp1252ToUtf8(word) << " is not a word of the lines";
  }
  EXPECT_EQ(joinedWords.size(), lineWords.size());
}

INSTANTIATE_TEST_SUITE_P(Course, ProseText, ::testing::ValuesIn(ShippedProse()), TestNameOf);

}  // namespace
}  // namespace pellimore

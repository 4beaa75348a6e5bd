/*
 * Checks the figures of an exercise and the text that shows them. No keys are typed here: SetLines
 * puts in the source lines, the typed lines and the position, and Edit writes the error count and
 * the two times that typing would have left. The parameterised test compares the result of
 * ComputeFigures with a table of such states. The FormatSummary tests compare the displayed text,
 * two of them from the state built by TypeWorkedExample.
 */
#include "results/Summary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/results/ResultsTestSupport.h"
#include "tests/support/Translation.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

using test_support::SetLines;

struct FigureCase {
  const char* name;
  std::vector<std::string> source;
  std::vector<std::string> typed;
  // With column, the place where typing stopped. Lines before this one count in full, but on this
  // one just the characters before column do: in LaterPositionsNotExamined the wrong XYZ lies past
  // column 3 and adds neither characters nor errors.
  int line;
  int column;
  // Both an input and an expected result: it is stored as the exercise's error count and must come
  // back unchanged, even where the mistakes were corrected.
  int errorsMade;
  Tick start;
  Tick end;
  int charactersTyped;
  int wordsTyped;
  int errorsRemaining;
  double accuracy;
  // Milliseconds from start to end, modulo 2^32, so a wrapped counter still works: 0x100 -
  // 0xFFFFFF00 gives 512. With a start of 0, EscapeBeforeFirstKey expects 0 despite an end of
  // 123456.
  std::uint32_t elapsed;
  double wordsPerMinute;
  double charactersPerMinute;
};

void PrintTo(const FigureCase& c, std::ostream* out) {
  *out << c.name;
}

// Values go by position, so a row must keep the order of the struct. Accuracy is 100 - 100 *
// errorsMade / charactersTyped: 5 errors in 3 characters give -66.67, and no characters give 100.
// Characters left untyped on a finished line are remaining errors (llo in LineEndedEarly makes 3),
// but extra ones typed past the source line are not. Hyphens and digits split words and
// apostrophes do not, so WordBreakers has e, mail, H, O, abc, def and can't, which is 7.
const FigureCase kFigureCases[] = {
    {"AllErasedAfterErrors", {"abc"}, {""}, 0, 0, 3, 1000, 61000, 0, 0, 0, 100.0, 60000, 0, 0},
    {"MoreErrorsThanCharacters",
     {"abc"},
     {"abc"},
     0,
     3,
     5,
     1000,
     61000,
     3,
     1,
     0,
     100.0 - 500.0 / 3.0,
     60000,
     1,
     3},
    {"LineEndedEarly",
     {"hello", "world"},
     {"he", "wo"},
     1,
     2,
     0,
     1000,
     61000,
     4,
     2,
     3,
     100.0,
     60000,
     2,
     4},
    {"CorrectedMistake",
     {"cat"},
     {"cat"},
     0,
     3,
     1,
     1000,
     61000,
     3,
     1,
     0,
     100.0 - 100.0 / 3.0,
     60000,
     1,
     3},
    {"UncorrectedMistake",
     {"cat"},
     {"cxt"},
     0,
     3,
     1,
     1000,
     61000,
     3,
     1,
     1,
     100.0 - 100.0 / 3.0,
     60000,
     1,
     3},
    {"TypedBeyondSourceLine",
     {"ab", "x"},
     {"abzz", ""},
     1,
     0,
     2,
     1000,
     61000,
     4,
     1,
     0,
     50.0,
     60000,
     1,
     4},
    {"LaterPositionsNotExamined",
     {"abcdef"},
     {"abcXYZ"},
     0,
     3,
     0,
     1000,
     61000,
     3,
     1,
     0,
     100.0,
     60000,
     1,
     3},
    {"Latin1Words",
     {"ni\xF1o's caf\xE9"},
     {"ni\xF1o's caf\xE9"},
     0,
     11,
     0,
     1000,
     61000,
     11,
     2,
     0,
     100.0,
     60000,
     2,
     11},
    {"WordBreakers",
     {"e-mail H2O abc123def can't"},
     {"e-mail H2O abc123def can't"},
     0,
     26,
     0,
     1000,
     61000,
     26,
     7,
     0,
     100.0,
     60000,
     7,
     26},
    {"WordsDoNotCrossLines",
     {"ab", "cd"},
     {"ab", "cd"},
     1,
     2,
     0,
     1000,
     61000,
     4,
     2,
     0,
     100.0,
     60000,
     2,
     4},
    {"TickCounterWrapped",
     {"ab"},
     {"ab"},
     0,
     2,
     0,
     0xFFFFFF00u,
     0x100u,
     2,
     1,
     0,
     100.0,
     512,
     60000.0 / 512,
     120000.0 / 512},
    {"NoTimeElapsed", {"ab"}, {"ab"}, 0, 2, 0, 5000, 5000, 2, 1, 0, 100.0, 0, 0, 0},
    {"EscapeBeforeFirstKey", {"ab"}, {""}, 0, 0, 0, 0, 123456, 0, 0, 0, 100.0, 0, 0, 0},
};

class FiguresTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FiguresTest, ComputesEveryFigure) {
  const FigureCase& c = GetParam();
  CTypingExercise exercise;
  SetLines(exercise, c.source, c.typed, c.line, c.column);
  Edit(exercise).m_keyStats.m_errorCount = c.errorsMade;
  Edit(exercise).m_startTime = c.start;
  Edit(exercise).m_endTime = c.end;

  const ExerciseFigures f = ComputeFigures(exercise);
  EXPECT_EQ(f.charactersTyped, c.charactersTyped);
  EXPECT_EQ(f.wordsTyped, c.wordsTyped);
  EXPECT_EQ(f.errorsMade, c.errorsMade);
  EXPECT_EQ(f.errorsRemaining, c.errorsRemaining);
  EXPECT_NEAR(f.accuracy, c.accuracy, 1e-9);
  EXPECT_EQ(f.elapsedMilliseconds, c.elapsed);
  EXPECT_NEAR(f.timeForExercise, c.elapsed * 0.001, 1e-12);
  EXPECT_NEAR(f.wordsPerMinute, c.wordsPerMinute, 1e-9);
  EXPECT_NEAR(f.charactersPerMinute, c.charactersPerMinute, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Summary, FiguresTest, ::testing::ValuesIn(kFigureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 250 characters in 50 words, 5 errors made, 1 left, one minute.
void TypeWorkedExample(CTypingExercise& exercise) {
  std::string typed;
  for (int i = 0; i < 50; ++i) {
    typed += "abcd ";
  }
  // Copied before its first letter is changed, so the two texts differ at one position and one
  // error remains.
  std::string source = typed;
  source[0] = 'x';
  SetLines(exercise, {source, "next"}, {typed, ""}, 1, 0);
  Edit(exercise).m_keyStats.m_errorCount = 5;
  Edit(exercise).m_startTime = 1000;
  Edit(exercise).m_endTime = 61000;
}

TEST(FormatSummaryTest, WorkedExampleInCrLfLines) {
  CTypingExercise exercise;
  TypeWorkedExample(exercise);

  EXPECT_EQ(FormatSummary(exercise),
            "Total characters typed:\t250\r\nWords typed:\t50\r\nTotal errors made:\t5\r\n"
            "Errors uncorrected:\t1\r\n\r\n% Accuracy:\t98.00\r\nTime for exercise (s):\t60.00\r\n"
            "Words per minute:\t50.00\r\nCharacters per minute:\t250.00");
}

// On screen in German: the labels in Windows-1252 like the rest of the summary, the rates
// with a decimal comma; in English under a German locale, the same bytes as ever.
TEST(FormatSummaryTest, GermanLabelsAndDecimalCommas) {
  CTypingExercise exercise;
  TypeWorkedExample(exercise);
  {
    // The inner block ends this translation before the English one is set up, so the two do not
    // overlap.
    const test_support::Translated german(test_support::kGermanLocale, "de");
    // The literal is broken after \xDC because a hex escape takes in the hex digits that follow
    // it, and the b of bung is one.
    EXPECT_EQ(FormatSummary(exercise),
              "Getippte Zeichen insgesamt:\t250\r\nGetippte W\xF6rter:\t50\r\n"
              "Fehler insgesamt:\t5\r\nNicht korrigierte Fehler:\t1\r\n\r\n"
              "Genauigkeit in %:\t98,00\r\nZeit der \xDC"
              "bung (s):\t60,00\r\n"
              "W\xF6rter pro Minute:\t50,00\r\nZeichen pro Minute:\t250,00");
  }
  const test_support::Translated english(test_support::kGermanLocale, "en");
  EXPECT_EQ(FormatSummary(exercise),
            "Total characters typed:\t250\r\nWords typed:\t50\r\nTotal errors made:\t5\r\n"
            "Errors uncorrected:\t1\r\n\r\n% Accuracy:\t98.00\r\nTime for exercise (s):\t60.00\r\n"
            "Words per minute:\t50.00\r\nCharacters per minute:\t250.00");
}

TEST(FormatSummaryTest, NegativeAccuracyAndRatesWithoutTime) {
  CTypingExercise exercise;
  SetLines(exercise, {"abc"}, {"abc"}, 0, 3);
  Edit(exercise).m_keyStats.m_errorCount = 5;
  Edit(exercise).m_startTime = 7000;
  // Equal times mean that no time has passed, and the rates must then read 0.00 although three
  // characters were typed.
  Edit(exercise).m_endTime = 7000;

  const std::string text = FormatSummary(exercise);
  EXPECT_NE(text.find("% Accuracy:\t-66.67\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Time for exercise (s):\t0.00\r\nWords per minute:\t0.00\r\n"
                      "Characters per minute:\t0.00"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace pellimore

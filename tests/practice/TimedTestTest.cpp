#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "platform/ManualClock.h"
#include "practice/TimedTest.h"
#include "tests/practice/TestLanguage.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

TEST(TimedTestTest, AKindIsKeptAsAKeyAndReadBack) {
  for (const int seconds : kTestDurations) {
    for (const TestText text : {TestText::kCommon200, TestText::kCommon1000, TestText::kProse}) {
      const TestKind kind{.seconds = seconds, .text = text, .language = "en-GB"};
      TestKind read;
      ASSERT_TRUE(ParseTestKey(kind.Key(), read)) << kind.Key();
      EXPECT_EQ(read.Key(), kind.Key());
    }
  }
  EXPECT_EQ((TestKind{.seconds = 60, .text = TestText::kCommon1000, .language = "fr"}).Key(),
            "60s-1000-fr");
  TestKind read;
  for (const char* bad :
       {"", "60s", "61s-200-en", "60s-300-en", "s-200-en", "99999999999s-200-en", "x60s-200-en"}) {
    EXPECT_FALSE(ParseTestKey(bad, read)) << bad;
  }
}

TEST(TimedTestTest, TheTextIsTheCommonWordsInRandomOrderForTheSeed) {
  const LanguageData language = test_support::SmallEnglish();
  struct Case {
    TestText text;
    std::size_t common;
  };
  for (const Case c : {Case{TestText::kCommon200, 200}, Case{TestText::kCommon1000, 1000}}) {
    const TestKind kind{.seconds = 30, .text = c.text, .language = "en"};
    const std::string text = TimedTestText(language, kind, 5);
    EXPECT_EQ(TimedTestText(language, kind, 5), text);
    EXPECT_NE(TimedTestText(language, kind, 6), text);
    const std::set<std::string> allowed(
        language.words.begin(), language.words.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             c.common, language.words.size())));
    std::istringstream words(text);
    std::string word;
    int count = 0;
    while (words >> word) {
      EXPECT_TRUE(allowed.contains(word)) << word;
      ++count;
    }
    // More than anyone types in the time: four words a second.
    EXPECT_GE(count, 30 * 4);
  }
  const std::string prose =
      TimedTestText(language, {.seconds = 15, .text = TestText::kProse, .language = "en"}, 1);
  EXPECT_NE(prose.find("The quick brown fox"), std::string::npos);
}

// Types `text` with one key each `ms`, every key being the text's own unless `wrong` marks
// it, and ends at `endAfter` from the first key.
void TypeTest(CTypingExercise& exercise, ManualClock& clock, const std::string& text,
              const std::vector<Tick>& gaps, const std::string& wrong, Tick endAfter) {
  Edit(exercise).m_sourceLines.AppendLine(text);
  Edit(exercise).m_typedLines.EnsureLines(1);
  for (std::size_t i = 0; i < gaps.size() && i < text.size(); ++i) {
    clock.Advance(gaps[i]);
    exercise.ProcessChar(i < wrong.size() && wrong[i] == 'x' ? '#' : text[i]);
  }
  exercise.FinishAt(exercise.startTime() + endAfter);
}

TEST(TimedTestTest, NetRawAccuracyAndConsistency) {
  struct Case {
    const char* name;
    std::vector<Tick> gaps;  // before each key
    std::string wrong;       // 'x' where the key is wrong
    double raw, net, accuracy, consistency;
  };
  // 60 keys over 15 s, four a second, as steady as can be.
  const std::vector<Tick> steady(60, 250);
  // The same keys, all in the first half.
  std::vector<Tick> rushed(60, 125);
  const Case kCases[] = {
      {"steady, all right", steady, "", 48.0, 48.0, 100.0, 100.0},
      {"steady, three left wrong", steady, "x.x.x", 48.0, 48.0 - 3 * 4.0, 95.0, 100.0},
      // Eight keys a second for seven seconds, four in the eighth, none after: a spread of
      // sqrt(224 / 15) around a mean of four.
      {"rushed then idle", rushed, "", 48.0, 48.0, 100.0,
       100.0 * (1.0 - std::sqrt(224.0 / 15.0) / 4.0)},
  };
  const std::string text(100, 'a');
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ManualClock clock(1000);
    CTypingExercise exercise;
    // The first key starts the clock: the gaps are measured from it.
    std::vector<Tick> gaps = c.gaps;
    gaps.insert(gaps.begin(), 0);
    gaps.pop_back();
    TypeTest(exercise, clock, text, gaps, c.wrong, 15'000);
    const TestResult result = ScoreTimedTest(exercise, 15'000);
    EXPECT_NEAR(result.rawWordsPerMinute, c.raw, 1e-9);
    EXPECT_NEAR(result.netWordsPerMinute, c.net, 1e-9);
    EXPECT_NEAR(result.accuracy, c.accuracy, 1e-9);
    EXPECT_NEAR(result.consistency, c.consistency, 1e-9);
  }
  CTypingExercise untouched;
  EXPECT_EQ(ScoreTimedTest(untouched, 15'000).rawWordsPerMinute, 0.0);
}

// A test is done when its time is up, whatever is left of its text; stopped before, it is
// done by the share of its time, or of its text when that is more.
TEST(TimedTestTest, ItsCompletionIsOfItsTimeOrOfItsText) {
  struct Case {
    const char* name;
    std::size_t textLength;
    std::size_t keys;  // typed a quarter of a second apart
    Tick endAfter;     // from the first key
    double completion;
  };
  const Case kCases[] = {
      {"its whole time", 100, 40, 15'000, 1.0},
      {"stopped at five seconds of fifteen", 100, 20, 5'000, 1.0 / 3.0},
      {"stopped with most of its text typed", 24, 18, 5'000, 0.75},
      {"its text typed to the end", 8, 8, 2'000, 1.0},
      {"stopped at the first key", 100, 1, 0, 0.01},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ManualClock clock(1000);
    CTypingExercise exercise;
    std::vector<Tick> gaps(c.keys, 250);
    gaps.front() = 0;
    TypeTest(exercise, clock, std::string(c.textLength, 'a'), gaps, "", c.endAfter);
    EXPECT_NEAR(TestCompletion(exercise, 15'000), c.completion, 1e-12);
  }
}

}  // namespace
}  // namespace pellimore

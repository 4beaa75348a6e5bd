#pragma once

// Core code: timed tests. A test gives the learner a fixed time (15, 30, 60 or 120 seconds,
// counted down from the first key) to type as much as they can of the language's most
// common words in random order, or of its prose; it ends when the time is up.

#include <cstdint>
#include <string>

#include "exercise/TypingExercise.h"
#include "language/LanguageData.h"

namespace pellimore {

inline constexpr int kTestDurations[] = {15, 30, 60, 120};

enum class TestText { kCommon200, kCommon1000, kProse };

// What kind of test: its time, its text and its language. Personal bests are kept per kind.
struct TestKind {
  int seconds = 60;
  TestText text = TestText::kCommon200;
  std::string language{};  // the language's code

  // The kind as the history keeps it ("60s-200-en", "30s-prose-fr"): stable from one
  // version to the next.
  std::string Key() const;
  // The kind as the learner reads it ("60 s, 200 common words"), the language aside, in the
  // user's language (UTF-8).
  std::string Label() const;
  // The same in English, as the test's exercise is named in the history and the report: a
  // name that does not change with the language the program speaks.
  std::string Name() const;
  Tick Milliseconds() const { return static_cast<Tick>(seconds) * 1000; }
};

// Reads a kind back from its Key; false for a key that is not one.
bool ParseTestKey(const std::string& key, TestKind& kind);

// Enough text that no typist reaches its end in time: words drawn at random from the
// language's 200 or 1,000 most common (or its phrases, for prose), in lines as a round's
// are. The same seed gives the same text.
std::string TimedTestText(const LanguageData& language, const TestKind& kind, std::uint64_t seed);

struct TestResult {
  double netWordsPerMinute = 0.0;  // the raw speed less one word for each error left
  double rawWordsPerMinute = 0.0;  // every character typed, five to a word
  double accuracy = 100.0;         // per cent of the presses that were right
  double consistency = 0.0;        // per cent: 100 less the spread of speed over the seconds
};

// How much of a finished test that was given `milliseconds` was done, 0 to 1: the share of
// its time, or of its text when that was typed to its end first. A test that ran its whole
// time is done: 1.
double TestCompletion(const CTypingExercise& exercise, Tick milliseconds);

// The result of a finished test that was given `milliseconds`: the time taken is that, or
// less when the text ran out first.
TestResult ScoreTimedTest(const CTypingExercise& exercise, Tick milliseconds);

}  // namespace pellimore

/*
 * Names the kinds of timed test, makes the text for one and scores the exercise typed from it. A
 * kind turns into a stable key and back again, and into a readable label, translated or not. The
 * text is drawn with a seeded generator, so it depends only on the language data, the kind and the
 * seed. Completion and score are both worked out afterwards from the exercise's own record of
 * times, characters and presses, and nothing is kept between calls.
 */
#include "practice/TimedTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Translate.h"
#include "practice/PracticeRandom.h"
#include "practice/RoundGenerator.h"
#include "results/Summary.h"

namespace pellimore {
namespace {

constexpr std::size_t kCommon200 = 200;
constexpr std::size_t kCommon1000 = 1000;
// Words a second, more than the fastest typists reach (about 200 words a minute).
constexpr int kWordsPerSecond = 4;
constexpr int kSpareWords = 20;
constexpr double kCharactersPerWord = 5.0;
constexpr double kMillisecondsPerMinute = 60'000.0;

// These strings go into stored keys, and ParseTestKey compares against the same literals, so a
// change must be made in both places. None may contain '-', which ends the text part of a key.
const char* TextKey(TestText text) {
  switch (text) {
    case TestText::kCommon200:
      return "200";
    case TestText::kCommon1000:
      return "1000";
    case TestText::kProse:
      return "prose";
  }
  return "200";
}

}  // namespace

std::string TestKind::Key() const {
  return std::to_string(seconds) + "s-" + TextKey(text) + "-" + language;
}

namespace {

// TRANSLATORS: a timed test's kind: its length in seconds and the words it is made of.
constexpr const char* kCommon200Label = N_("%s s, 200 common words");
constexpr const char* kCommon1000Label = N_("%s s, 1,000 common words");
constexpr const char* kProseLabel = N_("%s s, prose");

// Gives the untranslated format: Name fills it in as it is, while Label translates it first,
// because the lookup needs the string with its %s still in place.
const char* LabelFormat(TestText text) {
  switch (text) {
    case TestText::kCommon200:
      return kCommon200Label;
    case TestText::kCommon1000:
      return kCommon1000Label;
    case TestText::kProse:
      return kProseLabel;
  }
  return kCommon200Label;
}

}  // namespace

std::string TestKind::Name() const {
  return FillIn(LabelFormat(text), {std::to_string(seconds)});
}

std::string TestKind::Label() const {
  return FillIn(Translate(LabelFormat(text)), {std::to_string(seconds)});
}

// Splits the key at the first "s-" and at the next '-', so "60s-200-en" gives 60, "200" and "en".
// Everything after the second dash is the language, further dashes included, and it is not checked
// against known languages. `kind` is written only on success.
bool ParseTestKey(const std::string& key, TestKind& kind) {
  const std::size_t first = key.find("s-");
  if (first == std::string::npos || first == 0) {
    return false;
  }
  const std::size_t second = key.find('-', first + 2);
  if (second == std::string::npos) {
    return false;
  }
  const std::string seconds = key.substr(0, first);
  // At most three characters, all of them digits, and at least one (`first` is not 0) mean
  // std::stoi below can neither throw nor overflow. The digit test must stay ahead of it in the
  // condition.
  constexpr std::size_t kLongestSeconds = 3;
  if (seconds.size() > kLongestSeconds) {
    return false;
  }
  if (!std::all_of(seconds.begin(), seconds.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      std::find(std::begin(kTestDurations), std::end(kTestDurations), std::stoi(seconds)) ==
          std::end(kTestDurations)) {
    return false;
  }
  const std::string text = key.substr(first + 2, second - first - 2);
  TestKind read;
  read.seconds = std::stoi(seconds);
  if (text == "200") {
    read.text = TestText::kCommon200;
  } else if (text == "1000") {
    read.text = TestText::kCommon1000;
  } else if (text == "prose") {
    read.text = TestText::kProse;
  } else {
    return false;
  }
  read.language = key.substr(second + 1);
  kind = read;
  return true;
}

std::string TimedTestText(const LanguageData& language, const TestKind& kind, std::uint64_t seed) {
  PracticeRandom random(seed);
  // A 60-second test asks for 60 * 4 + 20 = 260 words.
  const int wanted = kind.seconds * kWordsPerSecond + kSpareWords;
  std::vector<std::string> words;
  // Prose in a language without phrases falls through to the 200 most common words.
  if (kind.text == TestText::kProse && !language.phrases.empty()) {
    int count = 0;
    while (count < wanted) {
      const std::string& phrase = language.phrases[random.Below(language.phrases.size())];
      words.push_back(phrase);
      // A phrase counts as its spaces plus one. Phrases are added whole, so the text may run past
      // `wanted` by part of the last one.
      count += static_cast<int>(std::count(phrase.begin(), phrase.end(), ' ')) + 1;
    }
    return JoinIntoLines(words);
  }
  const std::size_t common = kind.text == TestText::kCommon1000 ? kCommon1000 : kCommon200;
  // A shorter word list is used in full. Draws are independent, so a word can come up again, even
  // twice running.
  const std::size_t pool = std::min(common, language.words.size());
  if (pool == 0) {
    return {};
  }
  for (int i = 0; i < wanted; ++i) {
    words.push_back(language.words[random.Below(pool)]);
  }
  return JoinIntoLines(words);
}

double TestCompletion(const CTypingExercise& exercise, Tick milliseconds) {
  const std::int32_t total = exercise.totalChars();
  // Also keeps both divisions below from having a zero divisor.
  if (milliseconds == 0 || total <= 0 || exercise.charsPassed() >= total) {
    return 1.0;
  }
  const Tick taken =
      exercise.startTime() == 0 ? 0 : static_cast<Tick>(exercise.endTime() - exercise.startTime());
  if (taken >= milliseconds) {
    return 1.0;
  }
  const double ofTime = static_cast<double>(taken) / static_cast<double>(milliseconds);
  const double ofText =
      static_cast<double>(std::max(exercise.charsPassed(), 0)) / static_cast<double>(total);
  // The larger share counts: 15 of 60 seconds with a tenth of the text typed gives 0.25.
  return std::max(ofTime, ofText);
}

TestResult ScoreTimedTest(const CTypingExercise& exercise, Tick milliseconds) {
  TestResult result;
  if (exercise.startTime() == 0) {
    return result;
  }
  // Time past the limit is not counted, so a late end does not lower the speed.
  const Tick taken =
      std::min<Tick>(static_cast<Tick>(exercise.endTime() - exercise.startTime()), milliseconds);
  // At least one millisecond, so that the speeds never divide by zero.
  const double minutes = std::max<Tick>(taken, 1) / kMillisecondsPerMinute;
  const double typed = CountCharactersTyped(exercise);
  const double errorsLeft = CountErrorsRemaining(exercise);
  result.rawWordsPerMinute = typed / kCharactersPerWord / minutes;
  // With 150 characters in 30 seconds and 2 errors left, raw is 150 / 5 / 0.5 = 60 and net is 60 -
  // 2 / 0.5 = 56.
  result.netWordsPerMinute = std::max(0.0, result.rawWordsPerMinute - errorsLeft / minutes);

  const std::vector<Press>& presses = exercise.presses();
  if (!presses.empty()) {
    const auto right = std::count_if(presses.begin(), presses.end(),
                                     [](const Press& press) { return !press.wrong; });
    result.accuracy = 100.0 * static_cast<double>(right) / static_cast<double>(presses.size());
  }

  // The speed of each whole second, from the presses made in it; a last second cut short by
  // a text that ran out is left out, as it would read as a slowing down.
  const std::size_t seconds = std::max<std::size_t>(taken / 1000, 1);
  std::vector<double> perSecond(seconds, 0.0);
  for (const Press& press : presses) {
    const std::size_t second = static_cast<Tick>(press.at - exercise.startTime()) / 1000;
    if (second < seconds) {
      perSecond[second] += 1.0;
    }
  }
  double mean = 0.0;
  for (const double count : perSecond) {
    mean += count;
  }
  mean /= static_cast<double>(seconds);
  // Without a counted press there is no mean to divide by, and consistency keeps its default of 0.
  if (mean > 0.0) {
    double variance = 0.0;
    for (const double count : perSecond) {
      variance += (count - mean) * (count - mean);
    }
    variance /= static_cast<double>(seconds);
    // Counts of 4 and 6 have mean 5 and deviation 1, giving 80. A deviation larger than the mean
    // would go negative and is held at 0.
    result.consistency = std::clamp(100.0 * (1.0 - std::sqrt(variance) / mean), 0.0, 100.0);
  }
  return result;
}

}  // namespace pellimore

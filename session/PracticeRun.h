#pragma once

// Core code: what the session keeps of adaptive practice and timed tests for the run: the
// languages, the learner's choices (language, target speed, accuracy gate, options, a
// pinned letter), the practice of the language and layout in use, rebuilt from the
// history when first needed, and how the last round or test went.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "history/HistoryEntry.h"
#include "history/HistoryStore.h"
#include "language/LanguageData.h"
#include "platform/Status.h"
#include "practice/PracticeState.h"
#include "practice/RoundGenerator.h"
#include "practice/TimedTest.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace pellimore {

// The exercise on screen: a file's, a practice round or a timed test.
enum class ExerciseKind { kFile, kPracticeRound, kTimedTest };

// How a round went, for the practice screen after it.
struct RoundReport {
  double wordsPerMinute = 0.0;
  double accuracy = 100.0;  // per cent of the presses that were right
  int focus = -1;           // the letter the round drilled
  RoundChange change;
};

// How a test went.
struct TestOutcome {
  TestKind kind;
  TestResult result;
  std::optional<TestRecord> bestBefore;  // the best of the kind before this one
  bool personalBest = false;             // this one beats every one before it
};

// The language a layout is for: French for a French layout, German for a German one,
// Spanish for a Spanish one, British English for a UK one, else American English, as far
// as `languages` has them; else the first of them; null when there are none.
const LanguageData* LanguageOfLayout(const std::string& layoutName,
                                     const std::vector<LanguageData>& languages);

// The characters a layout types: those of its finger strings.
std::array<bool, 256> TypableOn(const KeyboardLayout& layout);

// How a round went, in words (UTF-8): "42 wpm, 97 % right. k mastered, next: v".
std::string RoundReportText(const RoundReport& report, const PracticeState& state);
// How a test went: "Net 52 wpm, raw 55 wpm, 97 % accuracy, 81 % consistency. Best before:
// 54 wpm." or "... A new personal best."
std::string TestOutcomeText(const TestOutcome& outcome);
// The letter as the learner reads it (UTF-8).
std::string LetterText(unsigned char letter);

class PracticeRun {
 public:
  // The languages of practice and tests: those the session read for the courses too.
  void SetLanguages(std::vector<LanguageData> languages);
  void ShareLanguages(SharedLanguages languages);
  const std::vector<LanguageData>& languages() const { return *m_languages; }

  // The language of practice and tests on the layout: the one chosen, else the layout's.
  const LanguageData* LanguageFor(const std::string& layoutName) const;
  // Chooses a language by its code for the rest of the run; an unknown code chooses none.
  void ChooseLanguage(std::string code);

  // The rules, from config.txt and then as the learner sets them on the practice screen.
  void TakeSettings(const CSettings& settings);
  PracticeRules& rules() { return m_rules; }
  const PracticeRules& rules() const { return m_rules; }
  RoundOptions& options() { return m_options; }
  const RoundOptions& options() const { return m_options; }
  void Pin(std::optional<unsigned char> letter) { m_pinned = letter; }
  // The target in words a minute and the gate in per cent, as the practice screen sets
  // them for the run, kept within what config.txt allows.
  int targetWordsPerMinute() const;
  int accuracyGatePercent() const;
  void SetTargetWordsPerMinute(int wordsPerMinute);
  void SetAccuracyGatePercent(int percent);
  // Pins the next letter in play after the pinned one, none after the last.
  void PinNext();
  std::optional<unsigned char> pinned() const { return m_pinned; }

  // Makes the practice of the language on the layout the current one: the one already
  // rebuilt when it is, else rebuilt from `store` (none: it starts over).
  Status Prepare(HistoryStore* store, const LanguageData& language, const KeyboardLayout& layout);
  // The current practice; null before Prepare.
  const PracticeState* state() const { return m_state ? &*m_state : nullptr; }
  const LanguageData* language() const { return m_language; }
  const std::string& layoutName() const { return m_layoutName; }
  int Focus() const;

  // The text of the next round, for `seed`; it remembers what the round starts from.
  std::string NextRound(std::uint64_t seed);
  // Learns from the finished round and says how it went.
  const RoundReport& EndRound(const CTypingExercise& round);
  // The round as the history keeps it.
  PracticeRoundRecord RoundRecord(const CTypingExercise& round) const;
  const std::optional<RoundReport>& lastRound() const { return m_lastRound; }

  // Forgets every practice rebuilt, as a new profile needs.
  void Forget();

  // Timed tests: the kind of the test on screen, and its outcome once it ended.
  void BeginTest(const TestKind& kind) {
    m_test = kind;
    m_testOutcome.reset();
  }
  const std::optional<TestKind>& test() const { return m_test; }
  const TestOutcome& EndTest(const CTypingExercise& test, std::optional<TestRecord> bestBefore);
  const std::optional<TestOutcome>& testOutcome() const { return m_testOutcome; }

 private:
  SharedLanguages m_languages = std::make_shared<const std::vector<LanguageData>>();
  std::string m_chosenLanguage;
  PracticeRules m_rules;
  RoundOptions m_options;
  std::optional<unsigned char> m_pinned;

  const LanguageData* m_language = nullptr;
  std::string m_layoutName;
  std::optional<PracticeState> m_state;
  int m_roundLettersInPlay = 0;
  int m_roundFocus = -1;
  std::array<bool, 256> m_masteredBefore{};
  std::optional<RoundReport> m_lastRound;

  std::optional<TestKind> m_test;
  std::optional<TestOutcome> m_testOutcome;
};

}  // namespace pellimore

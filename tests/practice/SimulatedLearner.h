#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "history/HistoryEntry.h"
#include "platform/ManualClock.h"
#include "practice/PracticeState.h"
#include "practice/RoundGenerator.h"
#include "tests/practice/TestLanguage.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore::test_support {

// A learner typing rounds through the exercise, as the program would: each key takes the
// learner's time for it, and a miss is a wrong key followed by the right one.
struct Learner {
  // The milliseconds a press of the letter takes, having pressed it `practised` times.
  std::function<std::int32_t(unsigned char letter, int practised)> milliseconds;
  // Whether the learner's press number `practised` of the letter misses it.
  std::function<bool(unsigned char letter, int practised)> misses = [](unsigned char, int) {
    return false;
  };
};

struct PlayResult {
  std::vector<unsigned char> unlocked;   // in the order they joined
  std::vector<std::string> strayRounds;  // rounds with a character not in play
  std::vector<int> focusLetters;
};

inline constexpr std::int32_t kSpaceMs = 150;
inline constexpr unsigned char kWrongKey = '#';

// Called after each round with the round as the history would keep it.
using RoundListener = std::function<void(const PracticeRoundRecord& round)>;

inline PlayResult Play(PracticeState& state, const PracticeRules& rules, const Learner& learner,
                       int rounds, std::optional<unsigned char> pinned = {},
                       const RoundListener& onRound = {}, bool untilUnlock = false) {
  const LanguageData language = test_support::SmallEnglish();
  ManualClock clock(5000);
  std::map<unsigned char, int> practised;
  PlayResult result;
  for (int round = 0; round < rounds; ++round) {
    const int focus = state.Focus(rules, pinned);
    result.focusLetters.push_back(focus);
    const std::string text = GenerateRound({.language = &language,
                                            .lettersInPlay = state.LettersInPlay(),
                                            .focus = focus,
                                            .length = 175,
                                            .options = {},
                                            .seed = static_cast<std::uint64_t>(round)});
    for (const char c : text) {
      const auto code = static_cast<unsigned char>(c);
      if (c != ' ' && c != '\n' && !state.InPlay(code)) {
        result.strayRounds.push_back(text);
        break;
      }
    }
    CTypingExercise exercise;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      Edit(exercise).m_sourceLines.AppendLine(text.substr(start, end - start));
      start = end + 1;
    }
    Edit(exercise).m_typedLines.EnsureLines(exercise.sourceLines().GetLineCount());
    for (const char c : text) {
      if (c == '\n') {
        continue;
      }
      const auto code = static_cast<unsigned char>(c);
      if (c == ' ') {
        clock.Advance(kSpaceMs);
        exercise.ProcessChar(code);
        continue;
      }
      const int count = practised[code]++;
      if (learner.misses(code, count)) {
        clock.Advance(static_cast<Tick>(learner.milliseconds(code, count)));
        exercise.ProcessChar(kWrongKey);
        exercise.ProcessChar(kBackspace);
      }
      clock.Advance(static_cast<Tick>(learner.milliseconds(code, count)));
      exercise.ProcessChar(code);
    }
    EXPECT_TRUE(exercise.finished());
    if (onRound) {
      onRound({.language = language.code,
               .lettersInPlay = state.lettersInPlay(),
               .presses = exercise.presses()});
    }
    const auto before = state.MasteredSet(rules);
    state.StartRound();
    for (const Press& press : exercise.presses()) {
      state.AddPress(press);
    }
    const RoundChange change = state.EndRound(before, rules);
    if (change.unlocked >= 0) {
      result.unlocked.push_back(static_cast<unsigned char>(change.unlocked));
      if (untilUnlock) {
        break;
      }
    }
  }
  return result;
}

inline std::vector<unsigned char> EnglishLetters() {
  std::array<bool, 256> all{};
  all.fill(true);
  return PracticeLetters(test_support::SmallEnglish(), all);
}

// Speeds up with every press of a letter, from 800 ms to `fastest`.
inline Learner Improving(std::int32_t fastest) {
  return {.milliseconds = [fastest](unsigned char, int practised) {
    return std::max(fastest, 800 - 10 * practised);
  }};
}

}  // namespace pellimore::test_support

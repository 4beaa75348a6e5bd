/*
 * Checks how practice turns key presses into times, error rates, mastery, a focus letter and newly
 * unlocked letters. The smaller tests feed hand-made presses straight into a PracticeState, where
 * their order matters because a wrong press spoils the timing of the one after it. The learner
 * tests go through Play instead, which generates a round from the state, types it into an exercise
 * and gives the recorded presses back to the state, so generator and state are tested as a loop.
 * Table cases start from a fresh state, so nothing learnt in one reaches the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "platform/ManualClock.h"
#include "practice/PracticeState.h"
#include "practice/RoundGenerator.h"
#include "tests/practice/SimulatedLearner.h"
#include "tests/practice/TestLanguage.h"

namespace pellimore {
namespace {

using test_support::EnglishLetters;
using test_support::Improving;
using test_support::Learner;
using test_support::Play;
using test_support::PlayResult;

// The fields left out keep their defaults, so this is a right press with a measured time.
Press Timed(unsigned char letter, std::int32_t ms) {
  return {.interval = ms, .expected = letter};
}
// Without an interval the press still counts as right in the error rate but adds nothing to the
// smoothed time.
Press Untimed(unsigned char letter) {
  return {.expected = letter};
}
// Counts against the letter that was expected, and keeps the next press from being timed,
// whichever letter that one is for.
Press Wrong(unsigned char letter) {
  return {.expected = letter, .wrong = true};
}

struct StatsCase {
  const char* name;
  std::vector<Press> presses;
  int timed;
  double smoothed;
  double errorRate;
};

// What one letter learns from its presses: which ones time it and how they are smoothed.
TEST(LetterStatsTest, CountsOnlyThePressesThatTimeTheLetter) {
  // The ten errors are the oldest of sixty presses, so a window of 50 pushes out exactly those and
  // the rate is 0. Counting all sixty would give 10 / 60.
  std::vector<Press> sixtyWithTenWrongFirst;
  for (int i = 0; i < 60; ++i) {
    sixtyWithTenWrongFirst.push_back(i < 10 ? Wrong('a') : Untimed('a'));
  }
  // Each time is 0.9 of the old one plus 0.1 of the new press: 270 + 40 = 310, 270 + 4 = 274, 270
  // + 1200 = 1470. In the case with its own error, the 900 ms press after it is skipped for the
  // time but still counts as a press, so the rate is 1 in 4.
  const StatsCase kCases[] = {
      {"the first press sets the time", {Timed('a', 300)}, 1, 300.0, 0.0},
      {"the newest weighs a tenth", {Timed('a', 300), Timed('a', 400)}, 2, 310.0, 0.0},
      {"39 ms is a bounce", {Timed('a', 300), Timed('a', 39)}, 1, 300.0, 0.0},
      {"40 ms counts", {Timed('a', 300), Timed('a', 40)}, 2, 274.0, 0.0},
      {"12 s counts", {Timed('a', 300), Timed('a', 12'000)}, 2, 1470.0, 0.0},
      {"over 12 s is a pause", {Timed('a', 300), Timed('a', 12'001)}, 1, 300.0, 0.0},
      {"untimed presses only count as right", {Untimed('a'), Untimed('a')}, 0, 0.0, 0.0},
      {"the press after an error is left out",
       {Timed('a', 300), Wrong('a'), Timed('a', 900), Timed('a', 400)},
       2,
       310.0,
       0.25},
      {"an error on another key taints the next press too",
       {Timed('a', 300), Wrong('b'), Timed('a', 900)},
       1,
       300.0,
       0.0},
      {"only the last 50 presses make the error rate", sixtyWithTenWrongFirst, 0, 0.0, 0.0},
      {"other keys teach nothing", {Timed('b', 300), Timed('q', 300)}, 0, 0.0, 0.0},
  };
  for (const StatsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The state knows 'b' but not 'q'; right presses of either must leave the figures of 'a'
    // alone.
    PracticeState state({'a', 'b'});
    for (const Press& press : c.presses) {
      state.AddPress(press);
    }
    const LetterStats& a = state.stats('a');
    EXPECT_EQ(a.timedPresses(), c.timed);
    EXPECT_NEAR(a.smoothedMilliseconds(), c.smoothed, 1e-9);
    EXPECT_NEAR(a.ErrorRate(), c.errorRate, 1e-9);
  }
}

TEST(LetterStatsTest, ConfidenceIsTheTargetTimeOverTheSmoothedTime) {
  PracticeState state({'a'});
  const PracticeRules rules;  // 175 characters a minute: 342.857 ms a press
  // A letter without a time has confidence 0, so there is no division by a smoothed time of 0.
  EXPECT_EQ(state.stats('a').Confidence(rules), 0.0);
  state.AddPress(Timed('a', 400));
  EXPECT_NEAR(state.stats('a').Confidence(rules), 60'000.0 / 175 / 400, 1e-12);
}

struct MasteryCase {
  const char* name;
  int presses;
  std::int32_t ms;
  int wrongEvery;  // one press in this many is wrong, each followed by an untimed one; 0: none
  PracticeRules rules;
  bool mastered;
};

TEST(LetterStatsTest, MasteredAtTargetSpeedWithinTheAccuracyGate) {
  // The target is 342.857 ms, so 342 passes and 344 does not; at 250 characters a minute it is 240
  // ms, which 300 misses. With an error at every 20th press, 40 right ones take 42 presses, 2 of
  // them wrong: 4.8 %. At every 10th they take 44 with 4 wrong: 9.1 %, too many for the default
  // gate but not for one of 90 %.
  const MasteryCase kCases[] = {
      {"fast and right", 20, 300, 0, {}, true},
      {"just at the target", 20, 342, 0, {}, true},
      {"just below the target", 20, 344, 0, {}, false},
      {"fast but too few presses", kPressesToJudge - 1, 200, 0, {}, false},
      {"fast, one error in 20 is the gate", 40, 300, 20, {}, true},
      {"fast, one error in 10", 40, 300, 10, {}, false},
      {"one in 10 under a gate of 90 %", 40, 300, 10, {.accuracyGate = 0.90}, true},
      {"300 ms at a target of 250 a minute", 20, 300, 0, {.targetCharactersPerMinute = 250}, false},
  };
  for (const MasteryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    PracticeState state({'a'});
    int timed = 0;
    // Runs until enough right presses are made, so wrong ones come on top of the number in the
    // case.
    for (int i = 1; timed < c.presses; ++i) {
      if (c.wrongEvery > 0 && i % c.wrongEvery == 0) {
        state.AddPress(Wrong('a'));
      } else {
        state.AddPress(Timed('a', c.ms));
        ++timed;
      }
    }
    EXPECT_EQ(state.stats('a').Mastered(c.rules), c.mastered);
  }
}

struct LearnerCase {
  const char* name;
  Learner learner;
  PracticeRules rules;
  int rounds;
  bool unlocks;
};

TEST(SimulatedLearnerTest, UnlocksInFrequencyOrderOnlyWhenEveryLetterInPlayIsMastered) {
  const std::vector<unsigned char> letters = EnglishLetters();
  // The third letter is among the first ones in play, so holding it back must block every unlock
  // from the start.
  const unsigned char third = letters[2];
  Learner slowOnOne = Improving(200);
  // The other letters reach 200 ms after 60 presses, while this one stays at 400 ms, slower than
  // the 342.857 ms target.
  slowOnOne.milliseconds = [third](unsigned char letter, int practised) {
    return letter == third ? 400 : std::max(200, 800 - 10 * practised);
  };
  Learner missesOne = Improving(200);
  missesOne.misses = [third](unsigned char letter, int practised) {
    return letter == third && practised % 8 == 0;
  };
  Learner missesWithinGate = Improving(200);
  // About 4 % errors: within the default gate of one in 20, but too many for a gate of 98 %, which
  // allows 2 %.
  missesWithinGate.misses = [](unsigned char, int practised) { return practised % 25 == 24; };
  const LearnerCase kCases[] = {
      {"improving to 200 ms", Improving(200), {}, 60, true},
      {"improving to 300 ms, target 35 wpm", Improving(300), {}, 60, true},
      {"improving to 300 ms, target 50 wpm",
       Improving(300),
       {.targetCharactersPerMinute = 250},
       60,
       false},
      {"one letter stays at 400 ms", slowOnOne, {}, 60, false},
      {"one letter missed one press in 8", missesOne, {}, 60, false},
      {"every letter missed one press in 25", missesWithinGate, {}, 60, true},
      {"every letter missed one press in 25, gate 98 %",
       missesWithinGate,
       {.accuracyGate = 0.98},
       60,
       false},
  };
  for (const LearnerCase& c : kCases) {
    SCOPED_TRACE(c.name);
    PracticeState state(letters);
    const PlayResult played = Play(state, c.rules, c.learner, c.rounds);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(played.strayRounds.empty()) << played.strayRounds.front();
    if (!c.unlocks) {
      EXPECT_TRUE(played.unlocked.empty());
      EXPECT_EQ(state.lettersInPlay(), kFirstLetters);
      continue;
    }
    // At least two unlocks are needed for the loop below to say something about their order.
    ASSERT_GE(played.unlocked.size(), 2u);
    // Each letter that joined was the next in the language's frequency order.
    for (std::size_t i = 0; i < played.unlocked.size(); ++i) {
      EXPECT_EQ(played.unlocked[i], letters[kFirstLetters + i]);
    }
    EXPECT_EQ(state.lettersInPlay(), kFirstLetters + static_cast<int>(played.unlocked.size()));
  }
}

TEST(SimulatedLearnerTest, TheSlowLetterBecomesTheFocusAndAPinnedLetterWins) {
  const std::vector<unsigned char> letters = EnglishLetters();
  const unsigned char third = letters[2];
  Learner slowOnOne = Improving(200);
  slowOnOne.milliseconds = [third](unsigned char letter, int practised) {
    return letter == third ? 600 : std::max(200, 800 - 10 * practised);
  };
  PracticeState state(letters);
  const PracticeRules rules;
  Play(state, rules, slowOnOne, 20);
  EXPECT_EQ(state.Focus(rules), third);

  PracticeState pinnedState(letters);
  // The fifth letter is in play from the start, so the pin takes effect at once, although the
  // third letter is the slower one.
  const PlayResult pinned = Play(pinnedState, rules, slowOnOne, 5, letters[4]);
  for (const int focus : pinned.focusLetters) {
    EXPECT_EQ(focus, letters[4]);
  }
  // A pin on a letter not yet in play is no pin.
  EXPECT_EQ(pinnedState.Focus(rules, letters.back()), pinnedState.Focus(rules));
}

struct FocusCase {
  const char* name;
  std::int32_t aMs, bMs, cMs;
  int bWrongEvery;  // 0: none
  char focus;
};

TEST(PracticeStateTest, TheFocusIsTheWeakestLetterThatHoldsTheNextOneBack) {
  // In the fourth case 'b' is the fastest, but a quarter of its presses are wrong, so it is not
  // mastered and comes before 'a', which is slower yet mastered at 300 ms. Only when all three are
  // mastered does speed alone decide among them.
  const FocusCase kCases[] = {
      {"the slowest", 200, 300, 250, 0, 'b'},
      {"equal speed: the less accurate", 200, 200, 200, 5, 'b'},
      {"the slowest of those below the target", 400, 500, 200, 0, 'b'},
      {"a fast letter below the gate before a slower mastered one", 300, 100, 200, 4, 'b'},
      {"every letter mastered: the slowest", 100, 200, 300, 0, 'c'},
  };
  for (const FocusCase& c : kCases) {
    SCOPED_TRACE(c.name);
    PracticeState state({'a', 'b', 'c'});
    for (int i = 1; i <= 40; ++i) {
      state.AddPress(Timed('a', c.aMs));
      state.AddPress(c.bWrongEvery > 0 && i % c.bWrongEvery == 0 ? Wrong('b') : Timed('b', c.bMs));
      state.AddPress(Untimed('c'));  // after a wrong b, c's press is not timed
      state.AddPress(Timed('c', c.cMs));
    }
    EXPECT_EQ(state.Focus({}), c.focus);
  }
}

TEST(PracticeStateTest, AMasteredLetterStaysInPlayAndTheCountNeverFalls) {
  PracticeState state({'e', 't', 'a', 'o', 'i', 'n', 's', 'h'});
  EXPECT_EQ(state.lettersInPlay(), kFirstLetters);
  EXPECT_EQ(state.NextLetter(), 's');
  state.SetLettersInPlay(7);
  // The count only rises: 3 is ignored after 7, and 99 stops at the eight letters there are.
  state.SetLettersInPlay(3);
  EXPECT_EQ(state.lettersInPlay(), 7);
  state.SetLettersInPlay(99);
  EXPECT_EQ(state.lettersInPlay(), 8);
  EXPECT_EQ(state.NextLetter(), -1);
  EXPECT_EQ(state.Unlock({}), -1);
}

TEST(PracticeStateTest, LettersAreTheLanguagesSmallLettersTheLayoutTypes) {
  LanguageData language;
  auto& counts = language.letterCounts;
  counts['e'] = 50;
  counts['E'] = 60;   // capitals come with their option, not as letters of their own
  counts['\''] = 70;  // nor does the apostrophe
  counts['t'] = 40;
  counts[0xE9] = 40;  // é, tied with t: byte order
  counts['q'] = 5;
  std::array<bool, 256> typable{};
  for (const unsigned char c : std::string("eE't\xE9q")) {
    typable[c] = true;
  }
  // Leaves 'q' with a count but no key, so it must drop out. 'E' and the apostrophe stay typable,
  // so only their being no small letters can exclude them.
  typable['q'] = false;
  EXPECT_EQ(PracticeLetters(language, typable),
            (std::vector<unsigned char>{'e', 't', static_cast<unsigned char>(0xE9)}));
}

}  // namespace
}  // namespace pellimore

#pragma once

// Core code: what adaptive practice knows of a learner on one layout in one language. The
// letters come in the language's frequency order; practice starts with the first
// kFirstLetters and lets the next one in each time every letter in play is mastered. A
// letter's confidence is the time per press the target speed allows over the learner's
// smoothed time per press for it; with its error rate over its latest presses it says
// whether the letter is mastered.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "exercise/Press.h"
#include "language/LanguageData.h"

namespace pellimore {

// The rules a learner can set: in config.txt, and on the practice screen for the run.
struct PracticeRules {
  static constexpr double kDefaultCharactersPerMinute = 175.0;  // 35 words of five
  static constexpr double kDefaultAccuracyGate = 0.95;

  double targetCharactersPerMinute = kDefaultCharactersPerMinute;
  // The share of a letter's latest presses that must be right for it to be mastered.
  double accuracyGate = kDefaultAccuracyGate;

  double TargetMilliseconds() const { return 60'000.0 / targetCharactersPerMinute; }
};

// Practice starts with this many letters.
inline constexpr int kFirstLetters = 6;
// The weight of the newest press in a letter's smoothed time.
inline constexpr double kSmoothingWeight = 0.1;
// Presses quicker than this are a key bounced or rolled with the one before, slower ones
// a pause to read or think: neither says how fast the letter is typed.
inline constexpr std::int32_t kFastestCountedMs = 40;
inline constexpr std::int32_t kSlowestCountedMs = 12'000;
// A letter's error rate is taken over its latest presses, this many at most.
inline constexpr int kErrorWindow = 50;
// A letter is judged once it has this many timed presses, so that a few lucky ones do
// not master it.
inline constexpr int kPressesToJudge = 10;

// Whether a right press tells how fast its letter is typed: it has a time between the
// fastest and the slowest counted, and does not follow an error, whose time it holds too.
bool CountsAsTime(const Press& press, bool afterError);

// How one letter goes.
class LetterStats {
 public:
  // A timed press of the letter, counted as the rules above say.
  void AddTime(double milliseconds);
  // A press of the letter, right or wrong, for its error rate.
  void AddOutcome(bool wrong);

  bool hasTime() const { return m_timedPresses > 0; }
  int timedPresses() const { return m_timedPresses; }
  double smoothedMilliseconds() const { return m_smoothedMs; }
  int recentPresses() const { return m_recentPresses; }
  // Errors over the latest presses, 0 to 1; 0 before any.
  double ErrorRate() const;
  // The target time over the smoothed time; 0 before any timed press.
  double Confidence(const PracticeRules& rules) const;
  bool Mastered(const PracticeRules& rules) const;

 private:
  double m_smoothedMs = 0.0;
  std::int32_t m_timedPresses = 0;
  // Bit i is set when the press i before the latest was wrong.
  std::uint64_t m_recentErrors = 0;
  std::int32_t m_recentPresses = 0;
};

enum class LetterStage { kLocked, kInPlay, kMastered };

// What a round changed, for "k mastered, next: v".
struct RoundChange {
  std::vector<unsigned char> mastered;  // letters mastered now that were not before it
  std::vector<unsigned char> unmastered;
  int unlocked = -1;  // the letter that joined; -1: none
};

class PracticeState {
 public:
  // `letters`: the letters of the language that the layout types, most frequent first.
  explicit PracticeState(std::vector<unsigned char> letters = {});

  const std::vector<unsigned char>& letters() const { return m_letters; }
  int lettersInPlay() const { return m_inPlay; }
  bool InPlay(unsigned char letter) const;
  // The letters in play, in frequency order.
  std::vector<unsigned char> LettersInPlay() const;
  // Lets the first `count` letters in play (a mastered letter stays in play, so fewer
  // changes nothing).
  void SetLettersInPlay(int count);

  // Learns from one press, in the order typed. A press of a character that is no letter of
  // the language teaches nothing of it but still marks the press after it as following an
  // error. A round's first press follows nothing.
  void AddPress(const Press& press);
  void StartRound() { m_lastWrong = false; }

  const LetterStats& stats(unsigned char letter) const { return m_stats[letter]; }
  LetterStage Stage(unsigned char letter, const PracticeRules& rules) const;

  // The letter to drill: `pinned` when it is in play, else the weakest letter in play
  // (lowest confidence, then highest error rate, then the more frequent), a letter not yet
  // mastered before any that is; -1 with none.
  int Focus(const PracticeRules& rules, std::optional<unsigned char> pinned = {}) const;
  // The letter that joins next; -1 when every letter is in play.
  int NextLetter() const;

  // Lets the next letter in when every letter in play is mastered: the letter, or -1.
  int Unlock(const PracticeRules& rules);

  // Which letters in play are mastered, by byte.
  std::array<bool, 256> MasteredSet(const PracticeRules& rules) const;
  // Ends a round that started with `before` mastered: unlocks if it may and says what changed.
  RoundChange EndRound(const std::array<bool, 256>& before, const PracticeRules& rules);

 private:
  std::vector<unsigned char> m_letters;
  std::array<int, 256> m_rank{};  // the index of each letter in m_letters; -1: none
  int m_inPlay = 0;
  std::array<LetterStats, 256> m_stats{};
  bool m_lastWrong = false;
};

// The letters of a language in the order practice lets them in: its small letters that occur
// at all (capitals come with the capitals option, the apostrophe with punctuation) and
// that `typable` says the layout has, most frequent first, ties in byte order.
std::vector<unsigned char> PracticeLetters(const LanguageData& language,
                                           const std::array<bool, 256>& typable);

// True for the small letters of Windows-1252: a-z, and the accented small letters.
bool IsSmallLetter(unsigned char code);
// The capital of a small letter; the letter itself where it has none (the sharp s).
unsigned char CapitalOf(unsigned char small);

}  // namespace pellimore

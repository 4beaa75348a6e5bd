/*
 * Keeps the learner's record for each letter and decides from it which letters are in play,
 * mastered or next to join. AddPress feeds a press into the LetterStats of the expected letter,
 * and Mastered turns those figures into a verdict that Stage, Focus, MasteredSet and Unlock build
 * on. The letters in play are always the first m_inPlay entries of m_letters, a count that never
 * falls and never passes the size of the list. A caller takes MasteredSet before a round, calls
 * StartRound, adds the presses in order and passes the earlier set to EndRound.
 */
#include "practice/PracticeState.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace pellimore {
namespace {

// The low 50 bits, one for each press in the window; the window must stay below 64 for the shift
// to be valid.
constexpr std::uint64_t kWindowMask = (std::uint64_t{1} << kErrorWindow) - 1;
// An error rate read as a share of a few dozen presses: a gate of 95 % over 20 presses
// allows exactly one error, whatever the rounding of 1 - 0.95.
constexpr double kRateSlack = 1e-9;

constexpr unsigned char kSharpS = 0xDF;
constexpr unsigned char kSmallYDiaeresis = 0xFF;
constexpr unsigned char kCapitalYDiaeresis = 0x9F;
constexpr unsigned char kDivision = 0xF7;
constexpr unsigned char kCaseDistance = 0x20;

}  // namespace

bool IsSmallLetter(unsigned char code) {
  return (code >= 'a' && code <= 'z') || (code >= kSharpS && code != kDivision);
}

unsigned char CapitalOf(unsigned char small) {
  if (small == kSharpS) {
    return small;
  }
  // The common distance would give 0xFF - 0x20 = 0xDF, which is the sharp s, so this letter needs
  // its own case.
  if (small == kSmallYDiaeresis) {
    return kCapitalYDiaeresis;
  }
  if (IsSmallLetter(small)) {
    return static_cast<unsigned char>(small - kCaseDistance);
  }
  return small;
}

std::vector<unsigned char> PracticeLetters(const LanguageData& language,
                                           const std::array<bool, 256>& typable) {
  std::vector<unsigned char> letters;
  for (const unsigned char letter : language.LettersByFrequency()) {
    if (IsSmallLetter(letter) && typable[letter]) {
      letters.push_back(letter);
    }
  }
  return letters;
}

bool CountsAsTime(const Press& press, bool afterError) {
  return !press.wrong && !afterError && press.timed() && press.interval >= kFastestCountedMs &&
         press.interval <= kSlowestCountedMs;
}

void LetterStats::AddTime(double milliseconds) {
  // The first time is taken whole, as there is nothing to blend it with. After that the average
  // moves a tenth of the way to each new time: 300 ms followed by 400 ms gives 310 ms.
  m_smoothedMs = m_timedPresses == 0
                     ? milliseconds
                     : m_smoothedMs + kSmoothingWeight * (milliseconds - m_smoothedMs);
  ++m_timedPresses;
}

void LetterStats::AddOutcome(bool wrong) {
  // The newest press enters at bit 0 and the mask drops the one that leaves the window. Without
  // the mask, ErrorRate would count older errors against at most 50 presses.
  m_recentErrors = ((m_recentErrors << 1) | (wrong ? 1 : 0)) & kWindowMask;
  m_recentPresses = std::min(m_recentPresses + 1, kErrorWindow);
}

double LetterStats::ErrorRate() const {
  if (m_recentPresses == 0) {
    return 0.0;
  }
  return static_cast<double>(std::popcount(m_recentErrors)) / m_recentPresses;
}

double LetterStats::Confidence(const PracticeRules& rules) const {
  if (m_timedPresses == 0 || m_smoothedMs <= 0.0) {
    return 0.0;
  }
  return rules.TargetMilliseconds() / m_smoothedMs;
}

bool LetterStats::Mastered(const PracticeRules& rules) const {
  // With the default gate and a full window, 2 errors in 50 (0.04) pass and 3 (0.06) do not.
  // Confidence of 1 or more means a smoothed time no longer than the target, about 343 ms at 175
  // characters a minute.
  return m_timedPresses >= kPressesToJudge && Confidence(rules) >= 1.0 &&
         ErrorRate() <= 1.0 - rules.accuracyGate + kRateSlack;
}

PracticeState::PracticeState(std::vector<unsigned char> letters) : m_letters(std::move(letters)) {
  m_rank.fill(-1);
  // A letter listed twice keeps its first place.
  std::vector<unsigned char> unique;
  for (const unsigned char letter : m_letters) {
    if (m_rank[letter] < 0) {
      m_rank[letter] = static_cast<int>(unique.size());
      unique.push_back(letter);
    }
  }
  m_letters = std::move(unique);
  // A layout that types fewer than kFirstLetters of the letters starts with all of them in play.
  m_inPlay = std::min(kFirstLetters, static_cast<int>(m_letters.size()));
}

bool PracticeState::InPlay(unsigned char letter) const {
  return m_rank[letter] >= 0 && m_rank[letter] < m_inPlay;
}

std::vector<unsigned char> PracticeState::LettersInPlay() const {
  return {m_letters.begin(), m_letters.begin() + m_inPlay};
}

void PracticeState::SetLettersInPlay(int count) {
  // The current count is the lower bound, so a smaller or negative count changes nothing, and a
  // count past the end stops at the last letter.
  m_inPlay = std::clamp(count, m_inPlay, static_cast<int>(m_letters.size()));
}

void PracticeState::AddPress(const Press& press) {
  // The old flag is read before it is replaced, and replaced before the early return, so an error
  // on a character outside the list still reaches the next press.
  const bool afterError = m_lastWrong;
  m_lastWrong = press.wrong;
  if (m_rank[press.expected] < 0) {
    return;
  }
  LetterStats& stats = m_stats[press.expected];
  // The outcome counts even when the time does not: a right press after an error improves the
  // error rate but leaves the smoothed time alone.
  stats.AddOutcome(press.wrong);
  if (CountsAsTime(press, afterError)) {
    stats.AddTime(press.interval);
  }
}

LetterStage PracticeState::Stage(unsigned char letter, const PracticeRules& rules) const {
  if (!InPlay(letter)) {
    return LetterStage::kLocked;
  }
  return m_stats[letter].Mastered(rules) ? LetterStage::kMastered : LetterStage::kInPlay;
}

int PracticeState::Focus(const PracticeRules& rules, std::optional<unsigned char> pinned) const {
  if (pinned && InPlay(*pinned)) {
    return *pinned;
  }
  // A letter not yet mastered holds the next letter back: the weakest of those comes first,
  // and only when every letter is mastered the weakest of all.
  int focus = -1;
  bool focusMastered = true;
  for (int i = 0; i < m_inPlay; ++i) {
    const unsigned char letter = m_letters[static_cast<std::size_t>(i)];
    const LetterStats& candidate = m_stats[letter];
    const bool mastered = candidate.Mastered(rules);
    // The first letter not yet mastered displaces a mastered one whatever their confidences; from
    // then on mastered letters are skipped.
    if (focus < 0 || (focusMastered && !mastered)) {
      focus = letter;
      focusMastered = mastered;
      continue;
    }
    if (mastered && !focusMastered) {
      continue;
    }
    const LetterStats& weakest = m_stats[static_cast<unsigned char>(focus)];
    const double confidence = candidate.Confidence(rules);
    const double weakestConfidence = weakest.Confidence(rules);
    // Both comparisons are strict, so on a full tie the earlier and thus more frequent letter
    // stays.
    if (confidence < weakestConfidence ||
        (confidence == weakestConfidence && candidate.ErrorRate() > weakest.ErrorRate())) {
      focus = letter;
    }
  }
  return focus;
}

int PracticeState::NextLetter() const {
  return m_inPlay < static_cast<int>(m_letters.size())
             ? m_letters[static_cast<std::size_t>(m_inPlay)]
             : -1;
}

int PracticeState::Unlock(const PracticeRules& rules) {
  // At most one letter joins per call, and -1 lies outside the range of a byte, so it cannot be
  // mistaken for a letter.
  const int next = NextLetter();
  if (next < 0) {
    return -1;
  }
  for (int i = 0; i < m_inPlay; ++i) {
    if (!m_stats[m_letters[static_cast<std::size_t>(i)]].Mastered(rules)) {
      return -1;
    }
  }
  ++m_inPlay;
  return next;
}

std::array<bool, 256> PracticeState::MasteredSet(const PracticeRules& rules) const {
  std::array<bool, 256> mastered{};
  for (int i = 0; i < m_inPlay; ++i) {
    const unsigned char letter = m_letters[static_cast<std::size_t>(i)];
    mastered[letter] = m_stats[letter].Mastered(rules);
  }
  return mastered;
}

RoundChange PracticeState::EndRound(const std::array<bool, 256>& before,
                                    const PracticeRules& rules) {
  RoundChange change;
  const std::array<bool, 256> after = MasteredSet(rules);
  // The comparison runs before Unlock, so it covers just the letters that were in play up to now;
  // the one that joins is reported in `unlocked` alone.
  for (int i = 0; i < m_inPlay; ++i) {
    const unsigned char letter = m_letters[static_cast<std::size_t>(i)];
    if (after[letter] && !before[letter]) {
      change.mastered.push_back(letter);
    } else if (!after[letter] && before[letter]) {
      change.unmastered.push_back(letter);
    }
  }
  change.unlocked = Unlock(rules);
  return change;
}

}  // namespace pellimore

#include "practice/PracticeHistory.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pellimore {
namespace {

// Counts, per letter, what the rounds read so far hold: enough once every letter in play
// has settled.
class Enough {
 public:
  explicit Enough(const PracticeState& state) : m_state(state) {}

  void Count(const StoredRound& round) {
    bool afterError = false;
    for (const Press& press : round.presses) {
      ++m_presses[press.expected];
      if (CountsAsTime(press, afterError)) {
        ++m_timed[press.expected];
      }
      afterError = press.wrong;
    }
  }

  // Whether the rounds read so far hold all that matters: for every letter in play, enough
  // presses to settle, or every round it was in play in. A round typed with
  // `roundLettersInPlay` had no later letter in it, nor had any before it.
  bool Reached(int lettersInPlay, int roundLettersInPlay) const {
    const std::vector<unsigned char>& letters = m_state.letters();
    const auto inPlay =
        std::min<std::size_t>(static_cast<std::size_t>(lettersInPlay), letters.size());
    for (std::size_t i = 0; i < inPlay; ++i) {
      const unsigned char letter = letters[i];
      const bool settled = m_timed[letter] >= kSettledPresses && m_presses[letter] >= kErrorWindow;
      if (!settled && static_cast<int>(i) < roundLettersInPlay) {
        return false;
      }
    }
    return true;
  }

 private:
  const PracticeState& m_state;
  std::array<int, 256> m_presses{};
  std::array<int, 256> m_timed{};
};

}  // namespace

Status RebuildPractice(HistoryStore& store, const std::string& language, const std::string& layout,
                       const PracticeRules& rules, PracticeState& state) {
  std::vector<StoredRound> rounds;
  int lettersInPlay = 0;
  Enough enough(state);
  const Status status = store.ForEachPracticeRound(language, layout, [&](const StoredRound& round) {
    // The letters in play never fall, so the newest round has the most.
    lettersInPlay = std::max(lettersInPlay, round.lettersInPlay);
    rounds.push_back(round);
    enough.Count(round);
    return !enough.Reached(lettersInPlay, round.lettersInPlay);
  });
  if (!status) {
    return status;
  }
  state.SetLettersInPlay(lettersInPlay);
  for (auto round = rounds.rbegin(); round != rounds.rend(); ++round) {
    state.StartRound();
    for (const Press& press : round->presses) {
      state.AddPress(press);
    }
  }
  if (!rounds.empty()) {
    state.Unlock(rules);
  }
  return Status::Ok();
}

}  // namespace pellimore

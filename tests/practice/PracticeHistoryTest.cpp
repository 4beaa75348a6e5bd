// Practice rebuilt from the history equals practice as it was learnt round by round: the
// letters in play, each letter's time and error rate, the focus; a history without rounds
// starts over.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "history/SqliteHistory.h"
#include "practice/PracticeHistory.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/practice/SimulatedLearner.h"

namespace pellimore::test_support {
namespace {

constexpr const char* kLayout = "US QWERTY";

// The kind, the layout name and the record are set on top of a plain entry. The language is not
// set here: it travels inside the record, where Play has put it.
HistoryEntry RoundEntry(const PracticeRoundRecord& round) {
  HistoryEntry entry = Entry("Practice: English US QWERTY", 30, 95);
  entry.kind = kPracticeKind;
  entry.layoutName = kLayout;
  entry.practice = round;
  return entry;
}

void ExpectSameState(const PracticeState& rebuilt, const PracticeState& live,
                     const PracticeRules& rules) {
  EXPECT_EQ(rebuilt.lettersInPlay(), live.lettersInPlay());
  EXPECT_EQ(rebuilt.Focus(rules), live.Focus(rules));
  for (const unsigned char letter : live.LettersInPlay()) {
    SCOPED_TRACE(std::string(1, static_cast<char>(letter)));
    const LetterStats& a = rebuilt.stats(letter);
    const LetterStats& b = live.stats(letter);
    // Compared within a millionth, because a rebuild that reads only the newest rounds starts its
    // smoothing at a later press. The newest press weighs a tenth, so a difference at the start
    // shrinks to 0.9 of itself with each timed press and is below a millionth of its size after
    // 132 of them.
    EXPECT_NEAR(a.smoothedMilliseconds(), b.smoothedMilliseconds(),
                1e-6 * b.smoothedMilliseconds());
    // No tolerance is needed here: the rate comes from the last 50 presses alone, so older rounds
    // left unread do not change it.
    EXPECT_EQ(a.ErrorRate(), b.ErrorRate());
    EXPECT_EQ(a.Mastered(rules), b.Mastered(rules));
  }
}

struct RebuildCase {
  const char* name;
  int rounds;
};

TEST(PracticeHistoryTest, RebuildsWhatWasLearntRoundByRound) {
  // A few rounds are read whole; after many, only the newest until every letter settles.
  const RebuildCase kCases[] = {{"one round", 1}, {"ten rounds", 10}, {"eighty rounds", 80}};
  for (const RebuildCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SqliteHistory store;
    ASSERT_TRUE(store.OpenCopyOf("").ok());
    const PracticeRules rules;
    PracticeState live(EnglishLetters());
    Learner learner = Improving(220);
    // Misses 'o' after 7, 37, 67 and so on earlier presses, so that longer histories hold wrong
    // presses too.
    learner.misses = [](unsigned char letter, int practised) {
      return letter == 'o' && practised % 30 == 7;
    };
    int stored = 0;
    Play(live, rules, learner, c.rounds, std::nullopt, [&](const PracticeRoundRecord& round) {
      ASSERT_TRUE(store.Add(RoundEntry(round), CKeyStatistics()).ok());
      ++stored;
    });
    // An ASSERT in the listener leaves only the listener, so Play would go on after a failed Add;
    // the count shows that no round was lost.
    ASSERT_EQ(stored, c.rounds);
    if (c.rounds > 40) {
      ASSERT_GT(live.lettersInPlay(), kFirstLetters) << "the learner should have unlocked some";
    }
    PracticeState rebuilt(EnglishLetters());
    ASSERT_TRUE(RebuildPractice(store, "en", kLayout, rules, rebuilt).ok());
    ExpectSameState(rebuilt, live, rules);
  }
}

TEST(PracticeHistoryTest, RoundsOfAnotherLayoutOrLanguageAndAnEmptyHistoryStartOver) {
  SqliteHistory store;
  ASSERT_TRUE(store.OpenCopyOf("").ok());
  const PracticeRules rules;
  PracticeState live(EnglishLetters());
  Play(live, rules, Improving(200), 50, std::nullopt, [&](const PracticeRoundRecord& round) {
    ASSERT_TRUE(store.Add(RoundEntry(round), CKeyStatistics()).ok());
  });
  ASSERT_GT(live.lettersInPlay(), kFirstLetters);
  // Another language, another layout, and both empty: no stored round matches, which is not an
  // error but leaves the state as it was constructed.
  for (const auto& [language, layout] :
       {std::pair{"fr", kLayout}, std::pair{"en", "Colemak"}, std::pair{"", ""}}) {
    PracticeState rebuilt(EnglishLetters());
    ASSERT_TRUE(RebuildPractice(store, language, layout, rules, rebuilt).ok());
    EXPECT_EQ(rebuilt.lettersInPlay(), kFirstLetters);
    EXPECT_FALSE(rebuilt.stats('e').hasTime());
  }
}

TEST(PracticeHistoryTest, TheLetterTheNewestRoundEarnedIsInPlay) {
  SqliteHistory store;
  ASSERT_TRUE(store.OpenCopyOf("").ok());
  const PracticeRules rules;
  PracticeState live(EnglishLetters());
  // Plays until a round earns a letter, and stops there, as a learner who quits happy.
  const PlayResult played = Play(
      live, rules, Improving(200), 80, std::nullopt,
      [&](const PracticeRoundRecord& r) {
        ASSERT_TRUE(store.Add(RoundEntry(r), CKeyStatistics()).ok());
      },
      true);
  ASSERT_EQ(played.unlocked.size(), 1u);
  PracticeState rebuilt(EnglishLetters());
  ASSERT_TRUE(RebuildPractice(store, "en", kLayout, rules, rebuilt).ok());
  // The newest record still says kFirstLetters, as Play calls the listener before EndRound adds
  // the letter. The rebuild has to work out this last unlock from the presses; the stored count
  // alone would be one short.
  EXPECT_EQ(rebuilt.lettersInPlay(), kFirstLetters + 1);
  ExpectSameState(rebuilt, live, rules);
}

}  // namespace
}  // namespace pellimore::test_support

/*
 * Checks the text of generated practice rounds: which characters it may hold, how long it is, how
 * often the focus letter turns up, and when made-up words replace real ones. The tests fill a
 * request that points to a small language, generate the round and split it into words to judge it.
 * The language is held by pointer, so it has to outlive the call. The output is random but depends
 * on a fixed seed, so a failure comes back on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "practice/PracticeRandom.h"
#include "practice/PracticeState.h"
#include "practice/RoundGenerator.h"
#include "tests/practice/TestLanguage.h"

namespace pellimore {
namespace {

// Extraction skips spaces and line breaks alike, so no word is empty and an empty text gives no
// words. Punctuation stays attached to its word.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

struct RoundCase {
  const char* name;
  std::string inPlay;
  // 0 stands for no focus here and is turned into -1 for the request.
  char focus;
  RoundOptions options;
  // The length asked for; the round is held between kShortestRound and kLongestRound, whatever
  // this says.
  int length;
};

TEST(RoundGeneratorTest, UsesOnlyLettersInPlayAndMostlyWordsWithTheFocus) {
  const LanguageData language = test_support::SmallEnglish();
  const RoundCase kCases[] = {
      {"six first letters", "etaoin", 'n', {}, 175},
      {"a rare focus", "etaoinshr", 'h', {}, 175},
      {"many letters", "etaoinshrdlucmfwypvbg", 'g', {}, 175},
      {"no focus", "etaoin", 0, {}, 175},
      {"short asked, shortest given", "etaoin", 'e', {}, 20},
      {"long asked, longest given", "etaoin", 'e', {}, 900},
      {"capitals", "etaoinshr", 'r', {.capitals = true}, 200},
      {"digits and punctuation", "etaoinshr", 'r', {.digits = true, .punctuation = true}, 200},
  };
  for (const RoundCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> inPlay(c.inPlay.begin(), c.inPlay.end());
    // Grows with the options, so a capital, digit or punctuation mark in a round that did not ask
    // for it fails the check.
    std::string allowed = c.inPlay + " \n";
    if (c.options.capitals) {
      for (const char letter : c.inPlay) {
        allowed += static_cast<char>(CapitalOf(static_cast<unsigned char>(letter)));
      }
    }
    if (c.options.digits) {
      allowed += "0123456789";
    }
    if (c.options.punctuation) {
      allowed += ",.;:?!";
    }
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
      const std::string text = GenerateRound({.language = &language,
                                              .lettersInPlay = inPlay,
                                              .focus = c.focus == 0 ? -1 : c.focus,
                                              .length = c.length,
                                              .options = c.options,
                                              .seed = seed});
      ASSERT_EQ(text.find_first_not_of(allowed), std::string::npos) << text;
      const std::size_t length = text.size();
      EXPECT_GE(length, static_cast<std::size_t>(kShortestRound)) << text;
      // A round may run past the longest length, but by fewer than 20 characters.
      EXPECT_LT(length, static_cast<std::size_t>(kLongestRound) + 20) << text;
      // Every line but the last ends in the space that joins it to the next.
      EXPECT_EQ(text.find("\n"),
                text.find(" \n") == std::string::npos ? std::string::npos : text.find(" \n") + 1);
      EXPECT_NE(text.back(), ' ');
      // Numbers stand between the words, and are no words of the focus.
      std::vector<std::string> words = Words(text);
      std::erase_if(words, [](const std::string& w) { return w[0] >= '0' && w[0] <= '9'; });
      if (c.focus != 0) {
        const auto holding = std::count_if(words.begin(), words.end(), [&](const std::string& w) {
          return w.find(c.focus) != std::string::npos ||
                 w.find(static_cast<char>(CapitalOf(static_cast<unsigned char>(c.focus)))) !=
                     std::string::npos;
        });
        // More than half of the words must hold the focus, small or capital: 21 of 40 pass, 20 of
        // 40 do not.
        EXPECT_GT(holding * 2, static_cast<long>(words.size())) << text;
      }
    }
  }
}

TEST(RoundGeneratorTest, TheSameSeedGivesTheSameRoundAndAnotherSeedAnother) {
  const LanguageData language = test_support::SmallEnglish();
  RoundRequest request{.language = &language,
                       .lettersInPlay = {'e', 't', 'a', 'o', 'i', 'n', 's', 'h'},
                       .focus = 's',
                       .length = 175,
                       .options = {.capitals = true, .digits = true, .punctuation = true},
                       .seed = 7};
  const std::string first = GenerateRound(request);
  EXPECT_EQ(GenerateRound(request), first);
  // Nothing else in the request changes, so a different text can only come from the seed.
  request.seed = 8;
  EXPECT_NE(GenerateRound(request), first);
}

TEST(RoundGeneratorTest, RealWordsWhereThereAreEnoughAndMadeUpOnesOtherwise) {
  const LanguageData language = test_support::SmallEnglish();
  const std::set<std::string> real(language.words.begin(), language.words.end());
  // The share of words found in the language's list exactly as written. No options are set, since
  // a capital or an attached comma would make a real word look made up.
  const auto realShare = [&](const std::string& letters, char focus) {
    const std::string text = GenerateRound({.language = &language,
                                            .lettersInPlay = {letters.begin(), letters.end()},
                                            .focus = focus,
                                            .length = 250,
                                            .options = {},
                                            .seed = 3});
    const std::vector<std::string> words = Words(text);
    const auto count = std::count_if(words.begin(), words.end(),
                                     [&](const std::string& w) { return real.contains(w); });
    // A round without words would give 0 / 0, which is not a number and fails both comparisons
    // below.
    return static_cast<double>(count) / static_cast<double>(words.size());
  };
  // Most of the small language's words fit sixteen common letters: every word is real.
  EXPECT_EQ(realShare("etaoinshrdlucmwy", 'e'), 1.0);
  // Three letters make few words: made-up ones fill the round.
  EXPECT_LT(realShare("eta", 'e'), 0.5);
}

TEST(RoundGeneratorTest, MadeUpWordsFollowTheLetterChainAndHoldTheFocus) {
  const LanguageData language = test_support::SmallEnglish();
  std::array<bool, 256> allowed{};
  for (const char c : std::string("etaoinsh")) {
    allowed[static_cast<unsigned char>(c)] = true;
  }
  // One generator serves all 200 words, so each call goes on from where the last one stopped and
  // the words vary.
  PracticeRandom random(11);
  for (int i = 0; i < 200; ++i) {
    const std::string word = MadeUpWord(language, allowed, 'h', random);
    ASSERT_GE(word.size(), 2u);
    ASSERT_LE(word.size(), 7u);
    EXPECT_NE(word.find('h'), std::string::npos) << word;
    for (std::size_t j = 0; j + 1 < word.size(); ++j) {
      // Every pair is one the language has, unless the focus had to start the word.
      const bool forced = j == 0 && word[0] == 'h';
      EXPECT_TRUE(forced || language.PairCount(static_cast<unsigned char>(word[j]),
                                               static_cast<unsigned char>(word[j + 1])) > 0)
          << word;
    }
  }
}

TEST(RoundGeneratorTest, NothingToDrawFromGivesNoRound) {
  // No words and no letter counts: the generator has to give up with an empty text instead of
  // looking for a word for ever.
  const LanguageData empty;
  EXPECT_EQ(GenerateRound({.language = &empty,
                           .lettersInPlay = {'a'},
                           .focus = 'a',
                           .length = kShortestRound,
                           .options = {},
                           .seed = 0}),
            "");
  // A full language is of no use when no letter is in play, as no word can be spelt.
  const LanguageData language = test_support::SmallEnglish();
  EXPECT_EQ(GenerateRound({.language = &language,
                           .lettersInPlay = {},
                           .focus = -1,
                           .length = kShortestRound,
                           .options = {},
                           .seed = 0}),
            "");
  // A null language is a valid request with the same empty answer, so the pointer must be tested
  // before it is used.
  EXPECT_EQ(GenerateRound({.language = nullptr,
                           .lettersInPlay = {'a'},
                           .focus = 'a',
                           .length = kShortestRound,
                           .options = {},
                           .seed = 0}),
            "");
}

}  // namespace
}  // namespace pellimore

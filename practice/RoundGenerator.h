#pragma once

// Core code: the text of a practice round, and of a timed test, from a language's words
// and its letter-chain model.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "language/LanguageData.h"

namespace pellimore {

struct RoundOptions {
  bool capitals = false;     // some words start with a capital, and so do sentences
  bool digits = false;       // numbers stand between some words
  bool punctuation = false;  // commas, full stops and the like follow some words
};

// A round lasts about a minute at the target speed, within these bounds.
inline constexpr int kShortestRound = 150;
inline constexpr int kLongestRound = 250;
// A line of a round or a test is ended at the word that passes this length.
inline constexpr std::size_t kRoundLineLength = 60;
// Below this many real words holding the focus letter (or without it), made-up words
// join them.
inline constexpr std::size_t kEnoughRealWords = 12;

struct RoundRequest {
  const LanguageData* language = nullptr;
  std::vector<unsigned char> lettersInPlay{};
  int focus = -1;  // the letter most words hold; -1: none
  int length = kShortestRound;
  RoundOptions options{};
  std::uint64_t seed = 0;
};

// The round: words joined by spaces, in lines of about kRoundLineLength characters, every
// line but the last ending in the space that joins it to the next and a line feed. Its
// words use only the letters in play (with capitals of them, digits and punctuation as
// the options say); most hold the focus letter; real words of the language, the more
// common the more often, with made-up words of the letter-chain model where too few real
// ones exist. The same request gives the same text.
std::string GenerateRound(const RoundRequest& request);

// A made-up word of 2 to 7 letters drawn from the letter-chain model of the language over
// `allowed`, holding `focus` (unless it is -1); empty when no letter is allowed.
class PracticeRandom;
std::string MadeUpWord(const LanguageData& language, const std::array<bool, 256>& allowed,
                       int focus, PracticeRandom& random);

// Words joined into lines as a round's are.
std::string JoinIntoLines(const std::vector<std::string>& words);

}  // namespace pellimore

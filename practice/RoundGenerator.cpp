/*
 * Writes the text of a practice round from the letters in play, leaning towards the focus letter.
 * GenerateRound has GatherWords sort the language's fitting words into pools with and without the
 * focus letter, topped up by MadeUpWord where real ones are scarce. It then draws words until the
 * round is long enough, lets RoundWriter add numbers, capitals and marks, and breaks the result
 * into lines. All chance comes from one PracticeRandom passed by reference, so the same request
 * gives the same text, and adding, dropping or reordering a draw changes the texts of existing
 * seeds.
 */
#include "practice/RoundGenerator.h"

#include <algorithm>
#include <string_view>

#include "practice/PracticeRandom.h"
#include "practice/PracticeState.h"

namespace pellimore {
namespace {

// Of the words that fit, only the most common are drawn from: a beginner's round should
// read like the language, not like its dictionary.
constexpr std::size_t kWordsDrawnFrom = 400;
// The share of a round's words that hold the focus letter.
constexpr double kFocusShare = 0.7;
// Chances per word, rolled separately, so one word can get a number before it, a capital and a
// mark.
constexpr double kCapitalShare = 0.2;
constexpr double kDigitsShare = 0.1;
constexpr double kPunctuationShare = 0.15;
constexpr int kShortestMadeUp = 2;
constexpr int kLongestMadeUp = 7;
constexpr int kMadeUpTries = 24;
// A pool short of real words is filled up to this many with made-up ones.
constexpr std::size_t kMadeUpWordsWanted = 24;

using Allowed = std::array<bool, 256>;

bool Fits(std::string_view word, const Allowed& allowed, bool capitals) {
  if (word.empty()) {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (allowed[c]) {
      continue;
    }
    // A capital is allowed as the first letter of a word that the language writes so
    // (German nouns), when capitals are asked for.
    if (!(capitals && i == 0 && !IsSmallLetter(c))) {
      return false;
    }
    bool ofAllowed = false;
    // CapitalOf only maps small to capital, so the small letter is searched for: "Haus" passes
    // with 'H' when 'h' and the other letters are allowed.
    for (int small = 0; small < 256 && !ofAllowed; ++small) {
      ofAllowed = allowed[static_cast<std::size_t>(small)] &&
                  CapitalOf(static_cast<unsigned char>(small)) == c && small != c;
    }
    if (!ofAllowed) {
      return false;
    }
  }
  return true;
}

// A negative letter stands for no focus, and then every word counts as holding it.
bool Holds(std::string_view word, int letter) {
  if (letter < 0) {
    return true;
  }
  return std::any_of(word.begin(), word.end(), [letter](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code == letter || code == CapitalOf(static_cast<unsigned char>(letter));
  });
}

// Picks a letter with chance in proportion to its weight; -1 when every weight is 0.
int PickWeighted(const std::array<std::uint64_t, 256>& weights, PracticeRandom& random) {
  std::uint64_t total = 0;
  for (const std::uint64_t weight : weights) {
    total += weight;
  }
  if (total == 0) {
    return -1;
  }
  std::uint64_t pick = random.Next() % total;
  // Walks the weights as adjoining ranges. With weights 3 and 1 the total is 4: picks 0 to 2 fall
  // to the first letter, and pick 3, less 3, falls to the second.
  for (int letter = 0; letter < 256; ++letter) {
    const std::uint64_t weight = weights[static_cast<std::size_t>(letter)];
    if (pick < weight) {
      return letter;
    }
    pick -= weight;
  }
  return -1;
}

std::string ChainWord(const LanguageData& language, const Allowed& allowed, PracticeRandom& random,
                      int length) {
  std::array<std::uint64_t, 256> weights{};
  for (int letter = 0; letter < 256; ++letter) {
    // Any allowed letter may start a word, the common ones more often.
    weights[static_cast<std::size_t>(letter)] =
        allowed[static_cast<std::size_t>(letter)]
            ? language.letterCounts[static_cast<std::size_t>(letter)]
            : 0;
  }
  std::string word;
  int last = PickWeighted(weights, random);
  // The word ends early when no allowed letter ever follows the last one in the language's pairs,
  // so it can be shorter than `length`, and is empty when no allowed letter has a count.
  while (last >= 0 && static_cast<int>(word.size()) < length) {
    word += static_cast<char>(last);
    for (int next = 0; next < 256; ++next) {
      // A letter may double but not triple: after "ll" the weight of another 'l' is 0.
      const bool repeatsTwice = word.size() >= 2 && next == last &&
                                static_cast<unsigned char>(word[word.size() - 2]) == last;
      weights[static_cast<std::size_t>(next)] =
          allowed[static_cast<std::size_t>(next)] && !repeatsTwice
              ? language.PairCount(static_cast<unsigned char>(last),
                                   static_cast<unsigned char>(next))
              : 0;
    }
    last = PickWeighted(weights, random);
  }
  return word;
}

// The views point into the language's words or into `madeUp`. Moving the struct keeps them valid,
// as a moved vector keeps its elements in place, but views in a copy would still point into the
// original.
struct WordPools {
  std::vector<std::string_view> withFocus;
  std::vector<std::string_view> without;
  std::vector<std::string> madeUp;  // owns the made-up words the pools point to
};

void AddMadeUp(WordPools& pools, const LanguageData& language, const Allowed& allowed, int focus,
               PracticeRandom& random, bool withFocus) {
  const auto& pool = withFocus ? pools.withFocus : pools.without;
  if (pool.size() >= kEnoughRealWords) {
    return;
  }
  // The pool does not grow here, as the new words go to `madeUp`, so its size fixes the number
  // made: a pool of 4 that needs filling gets 20.
  for (std::size_t i = pool.size(); i < kMadeUpWordsWanted; ++i) {
    std::string word = MadeUpWord(language, allowed, withFocus ? focus : -1, random);
    // An empty word means that no allowed letter has a count, so further tries would fail too.
    if (word.empty()) {
      return;
    }
    pools.madeUp.push_back(std::move(word));
  }
}

WordPools GatherWords(const RoundRequest& request, const Allowed& allowed, PracticeRandom& random) {
  const LanguageData& language = *request.language;
  WordPools pools;
  for (const std::string& word : language.words) {
    // Stops once both pools are full; while one is short the search goes on, and the full one
    // takes no more.
    if (pools.withFocus.size() >= kWordsDrawnFrom && pools.without.size() >= kWordsDrawnFrom) {
      break;
    }
    if (!Fits(word, allowed, request.options.capitals)) {
      continue;
    }
    auto& pool = Holds(word, request.focus) ? pools.withFocus : pools.without;
    if (pool.size() < kWordsDrawnFrom) {
      pool.push_back(word);
    }
  }
  // Made-up words are made first and pointed to after, as the vector owning them grows.
  const std::size_t before = pools.madeUp.size();
  AddMadeUp(pools, language, allowed, request.focus, random, true);
  const std::size_t withFocusMade = pools.madeUp.size();
  AddMadeUp(pools, language, allowed, request.focus, random, false);
  for (std::size_t i = before; i < pools.madeUp.size(); ++i) {
    (i < withFocusMade ? pools.withFocus : pools.without).push_back(pools.madeUp[i]);
  }
  return pools;
}

// Common words come up more often: the index is skewed towards the front of the pool.
std::string_view Draw(const std::vector<std::string_view>& pool, PracticeRandom& random) {
  // Squaring u favours low indexes: in a pool of 400, u = 0.5 gives index 100, so half the draws
  // come from the first quarter. As u stays below 1 the index stays inside the pool, which must
  // not be empty.
  const double u = random.Unit();
  return pool[static_cast<std::size_t>(u * u * static_cast<double>(pool.size()))];
}

std::string Capitalised(std::string word) {
  if (!word.empty()) {
    word[0] = static_cast<char>(CapitalOf(static_cast<unsigned char>(word[0])));
  }
  return word;
}

std::string Number(PracticeRandom& random) {
  // One to four digits, each drawn alone, so leading zeros occur.
  const auto digits = 1 + static_cast<int>(random.Below(4));
  std::string number;
  for (int i = 0; i < digits; ++i) {
    number += static_cast<char>('0' + random.Below(10));
  }
  return number;
}

// Collects the words of a round and their joined length. It keeps references to the options and
// the random source, so both must outlive it.
class RoundWriter {
 public:
  RoundWriter(const RoundOptions& options, PracticeRandom& random)
      : m_options(options), m_random(random) {}

  void Add(std::string word) {
    // The number goes in before the word and leaves m_sentenceStart alone, so the word after it
    // still gets the capital of a new sentence.
    if (m_options.digits && m_random.Chance(kDigitsShare)) {
      Push(Number(m_random));
    }
    if (m_options.capitals && (m_sentenceStart || m_random.Chance(kCapitalShare))) {
      word = Capitalised(std::move(word));
    }
    m_sentenceStart = false;
    if (m_options.punctuation && m_random.Chance(kPunctuationShare)) {
      // Repeats set the odds: of the nine marks three are commas and two full stops, so a comma
      // comes up three times as often as a question mark.
      static constexpr std::string_view kMarks = ",,,..;:?!";
      const char mark = kMarks[m_random.Below(kMarks.size())];
      word += mark;
      m_sentenceStart = mark == '.' || mark == '?' || mark == '!';
    }
    Push(std::move(word));
  }

  std::size_t length() const { return m_length; }
  const std::vector<std::string>& words() const { return m_words; }

 private:
  void Push(std::string word) {
    // Counts the space that joins a word to the one before, so "the" and "and" make 7; line breaks
    // are not counted.
    m_length += word.size() + (m_words.empty() ? 0 : 1);
    m_words.push_back(std::move(word));
  }

  const RoundOptions& m_options;
  PracticeRandom& m_random;
  std::vector<std::string> m_words;
  std::size_t m_length = 0;
  bool m_sentenceStart = true;
};

}  // namespace

std::string MadeUpWord(const LanguageData& language, const Allowed& allowed, int focus,
                       PracticeRandom& random) {
  std::string word;
  for (int attempt = 0; attempt < kMadeUpTries; ++attempt) {
    // Below(6) gives 0 to 5, so the length asked for is 2 to 7.
    const int length =
        kShortestMadeUp + static_cast<int>(random.Below(kLongestMadeUp - kShortestMadeUp + 1));
    word = ChainWord(language, allowed, random, length);
    if (word.empty()) {
      return word;
    }
    if (Holds(word, focus) && word.size() >= static_cast<std::size_t>(kShortestMadeUp)) {
      return word;
    }
  }
  // The chain never led to the focus letter: it starts the word instead.
  if (focus >= 0 && !Holds(word, focus)) {
    word.insert(word.begin(), static_cast<char>(focus));
    // Keeps the longest length after the insertion: "tenants" with the focus 'r' becomes
    // "rtenant", losing its last letter.
    word.resize(std::min<std::size_t>(word.size(), kLongestMadeUp));
  }
  return word;
}

std::string JoinIntoLines(const std::vector<std::string>& words) {
  std::string text;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += words[i];
    if (i + 1 == words.size()) {
      break;
    }
    text += ' ';
    // The break comes after the space, so words stay whole, the space ends the line, and a line
    // can run past kRoundLineLength by part of its last word.
    if (text.size() - lineStart >= kRoundLineLength) {
      text += '\n';
      lineStart = text.size();
    }
  }
  return text;
}

std::string GenerateRound(const RoundRequest& request) {
  if (request.language == nullptr || request.lettersInPlay.empty()) {
    return {};
  }
  PracticeRandom random(request.seed);
  Allowed allowed{};
  for (const unsigned char letter : request.lettersInPlay) {
    allowed[letter] = true;
  }
  // A focus letter that is not in play is dropped, as no fitting word could be built around it.
  const int focus =
      request.focus >= 0 && allowed[static_cast<std::size_t>(request.focus)] ? request.focus : -1;
  RoundRequest asked = request;
  asked.focus = focus;
  WordPools pools = GatherWords(asked, allowed, random);
  if (pools.withFocus.empty() && pools.without.empty()) {
    return {};
  }
  const std::size_t length =
      static_cast<std::size_t>(std::clamp(request.length, kShortestRound, kLongestRound));
  RoundWriter writer(request.options, random);
  std::string_view previous;
  // Words in the pools are never empty, so each pass adds length and the loop ends; the text may
  // overshoot by what the last pass adds.
  while (writer.length() < length) {
    // An empty pool leaves the choice to the other one; the focus share applies only when both
    // hold words.
    const bool withFocus =
        pools.without.empty() || (!pools.withFocus.empty() && random.Chance(kFocusShare));
    const auto& pool = withFocus ? pools.withFocus : pools.without;
    std::string_view word = Draw(pool, random);
    // The same word twice running reads as a stutter: one more draw mostly avoids it.
    if (word == previous && pool.size() > 1) {
      word = Draw(pool, random);
    }
    previous = word;
    writer.Add(std::string(word));
  }
  return JoinIntoLines(writer.words());
}

}  // namespace pellimore

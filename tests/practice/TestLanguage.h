/*
 * Builds a LanguageData in memory, without reading a file: the word list is split at its spaces,
 * and a word's place in it then sets how much its letters and letter pairs count. Each call builds
 * a fresh value, so a test may change its own.
 */
#pragma once

#include <sstream>
#include <string>

#include "language/LanguageData.h"

namespace pellimore::test_support {

// A small English: some of its most common words, most common first, with letter and
// letter-pair counts taken from them, each word weighing as much as its rank says.
inline LanguageData SmallEnglish() {
  // The order is the ranking. Adjacent literals are joined as they stand, so each line but the
  // last must end in a space, or "have" and "from" would become one word.
  static constexpr const char* kWords =
      "the of and to a in is you that it he was for on are as with his they at be this have "
      "from or one had by word but not what all were we when your can said there use an each "
      "which she do how their if will up other about out many then them these so some her "
      "would make like him into time has look two more write go see number no way could people "
      "my than first water been call who oil its now find long down day did get come made may "
      "part over new sound take only little work know place year live me back give most very "
      "after thing our just name good sentence man think say great where help through much "
      "before line right too mean old any same tell boy follow came want show also around form "
      "three small set put end does another well large must big even such because turn here why "
      "ask went men read need land different home us move try kind hand picture again change off "
      "play spell air away animal house point page letter mother answer found study still learn "
      "should world high every near add food between own below country plant last school father "
      "keep tree never start city earth eye light thought head under story saw left few while "
      "along might close something seem next hard open example begin life always those both paper "
      "together got group often run important until children side feet car mile night walk white "
      "sea began grow took river four carry state once book hear stop without second later miss "
      "idea enough eat face watch far indian real almost let above girl sometimes mountain cut "
      "young talk soon list song being leave family quick jump zoo box lazy fox quiz jazz";
  LanguageData language;
  language.code = "en";
  language.name = "English";
  std::istringstream words(kWords);
  std::string word;
  while (words >> word) {
    language.words.push_back(word);
  }
  for (std::size_t rank = 0; rank < language.words.size(); ++rank) {
    // Whole-number division: "the" at rank 0 weighs 2001, "of" 1001, "and" 667. The added 1 keeps
    // the weight above zero however long the list grows.
    const std::uint64_t weight = 1 + 2000 / (rank + 1);
    const std::string& w = language.words[rank];
    for (std::size_t i = 0; i < w.size(); ++i) {
      // Plain char may be signed, and a negative value would make a wrong index.
      const auto c = static_cast<unsigned char>(w[i]);
      language.letterCounts[c] += weight;
      // The last letter has no follower, so "a" adds no pair and no pair spans two words.
      if (i + 1 < w.size()) {
        // The first letter picks the row, the second the place in it: "the" adds 2001 to "th" and
        // to "he".
        language.pairCounts[c * kByteValues + static_cast<unsigned char>(w[i + 1])] += weight;
      }
    }
  }
  // TimedTestTest looks for "The quick brown fox" in its prose text.
  language.phrases = {"The quick brown fox jumps over the lazy dog.",
                      "A little work each day goes a long way.",
                      "Read the page again before you write."};
  return language;
}

}  // namespace pellimore::test_support

// The shipped language files: each read by the program's reader, large enough for a course,
// and every word and phrase spelled as its language's dictionary spells it.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "language/LanguageData.h"
#include "platform/CodePage.h"
#include "tests/data/Spelling.h"

namespace pellimore {
namespace {

using test_support::HunspellDictionary;
using test_support::kLanguagesFolder;
using test_support::Misspelled;

constexpr std::size_t kLeastWords = 20000;
constexpr std::size_t kLeastPhrases = 200;

const std::vector<LanguageData>& Shipped() {
  static const std::vector<LanguageData> languages = [] {
    std::vector<LanguageData> read;
    EXPECT_TRUE(ReadLanguageFolder(kLanguagesFolder, read));
    return read;
  }();
  return languages;
}

// The words of a phrase: runs of word characters, an apostrophe inside a word kept with it
// ("aujourd'hui", "c'est").
std::vector<std::string> PhraseWords(const std::string& phrase) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : phrase + ' ') {
    if (IsWordChar(static_cast<unsigned char>(c)) && !(c == '\'' && word.empty())) {
      word += c;
    } else if (!word.empty()) {
      if (word.back() == '\'') {
        word.pop_back();
      }
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

TEST(LanguageFiles, TheFiveLanguagesShip) {
  std::vector<std::string> codes;
  for (const LanguageData& language : Shipped()) {
    codes.push_back(language.code + " " + language.name);
  }
  EXPECT_EQ(codes,
            (std::vector<std::string>{"de German", "en-GB English (British)",
                                      "en-US English (American)", "es Spanish", "fr French"}));
}

TEST(LanguageFiles, EachHoldsEnoughForACourse) {
  for (const LanguageData& language : Shipped()) {
    SCOPED_TRACE(language.code);
    EXPECT_GE(language.words.size(), kLeastWords);
    EXPECT_GE(language.phrases.size(), kLeastPhrases);
    const std::vector<unsigned char> letters = language.LettersByFrequency();
    ASSERT_GE(letters.size(), 26u);
    // The most frequent letter of all four languages.
    EXPECT_EQ(letters.front(), 'e');
    EXPECT_GT(language.PairCount('e', 'n'), 0u);
  }
}

// Pellimore's own list of words a teacher would not put before a class, in small letters,
// for the language of `code` ("en-GB" reads blocked-en.txt).
std::set<std::string> BlockedWords(const std::string& code) {
  std::ifstream file(std::string(PELLIMORE_SOURCE_DIR) + "/tools/languages/blocked-" +
                     code.substr(0, code.find('-')) + ".txt");
  std::set<std::string> blocked;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.front() != '#') {
      blocked.insert(Utf8ToCp1252(line));
    }
  }
  return blocked;
}

std::string SmallLetters(std::string word) {
  for (char& c : word) {
    c = static_cast<char>(Cp1252SmallLetter(static_cast<unsigned char>(c)));
  }
  return word;
}

// A word of the files, or a regular form of one ("assholes"), that the list leaves out
// would be before a class: the rebuild drops them, and a file edited since must not bring
// one back.
TEST(LanguageFiles, NoWordOfTheBlockedListsIsShipped) {
  for (const LanguageData& language : Shipped()) {
    SCOPED_TRACE(language.code);
    const std::set<std::string> blocked = BlockedWords(language.code);
    ASSERT_GT(blocked.size(), 10u);
    std::vector<std::string> words = language.words;
    for (const std::string& phrase : language.phrases) {
      for (std::string& word : PhraseWords(phrase)) {
        words.push_back(std::move(word));
      }
    }
    for (const std::string& word : words) {
      const std::string small = SmallLetters(word);
      EXPECT_FALSE(blocked.contains(small)) << word;
      for (const std::string ending : {"s", "es", "ed", "ing"}) {
        if (small.size() >= ending.size() + 4 && small.ends_with(ending)) {
          const std::string stem = small.substr(0, small.size() - ending.size());
          EXPECT_FALSE(blocked.contains(stem) &&
                       (ending != "es" || stem.ends_with('s') || stem.ends_with('x') ||
                        stem.ends_with('z') || stem.ends_with("ch") || stem.ends_with("sh")))
              << word;
        }
      }
    }
  }
}

TEST(LanguageFiles, EveryWordIsInTheDictionaryOfItsLanguage) {
  for (const LanguageData& language : Shipped()) {
    SCOPED_TRACE(language.code);
    const std::set<std::string> wrong =
        Misspelled(HunspellDictionary(language.code), language.words);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " misspelled, the first "
                               << (wrong.empty() ? "" : *wrong.begin());
  }
}

TEST(LanguageFiles, EveryWordOfThePhrasesIsInTheDictionary) {
  for (const LanguageData& language : Shipped()) {
    SCOPED_TRACE(language.code);
    std::vector<std::string> words;
    for (const std::string& phrase : language.phrases) {
      for (const std::string& word : PhraseWords(phrase)) {
        words.push_back(word);
      }
    }
    const std::set<std::string> wrong = Misspelled(HunspellDictionary(language.code), words);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " misspelled, the first "
                               << (wrong.empty() ? "" : *wrong.begin());
  }
}

// The check itself must be able to fail: a misspelling is caught in every language.
TEST(LanguageFiles, TheDictionaryCheckCatchesAMisspelling) {
  for (const LanguageData& language : Shipped()) {
    SCOPED_TRACE(language.code);
    EXPECT_EQ(Misspelled(HunspellDictionary(language.code), {language.words[0], "qzxjv"}),
              std::set<std::string>{"qzxjv"});
  }
}

}  // namespace
}  // namespace pellimore

// Feeds arbitrary bytes to the reader of the language files, from memory in pieces its hash
// picks, and checks what the course generator relies on: every word is letters only and
// listed once, every phrase joins others with one space, the letters come most frequent
// first, and the same bytes read in one piece give the same data.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "exercise/TypingExercise.h"
#include "fuzz/FuzzSupport.h"
#include "language/LanguageData.h"

using namespace pellimore;

namespace {

void CheckWords(const LanguageData& data) {
  std::set<std::string_view> seen;
  for (const std::string& word : data.words) {
    fuzz::Check(!word.empty(), "an empty word");
    for (const char c : word) {
      fuzz::Check(IsWordChar(static_cast<unsigned char>(c)), "a word with a non-letter");
    }
    fuzz::Check(seen.insert(word).second, "a word listed twice");
  }
}

void CheckPhrases(const LanguageData& data) {
  for (const std::string& phrase : data.phrases) {
    fuzz::Check(!phrase.empty() && phrase.front() != ' ' && phrase.back() != ' ',
                "a phrase with a space at an end");
    fuzz::Check(phrase.find("  ") == std::string::npos, "a phrase with two spaces together");
    for (const char c : phrase) {
      fuzz::Check(static_cast<unsigned char>(c) >= ' ' && c != 0x7F, "a control in a phrase");
    }
  }
}

void CheckLetters(const LanguageData& data) {
  const std::vector<unsigned char> letters = data.LettersByFrequency();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    fuzz::Check(IsWordChar(letters[i]) && data.letterCounts[letters[i]] > 0,
                "a letter that is not one or never occurs");
    if (i > 0) {
      const std::uint64_t before = data.letterCounts[letters[i - 1]];
      const std::uint64_t now = data.letterCounts[letters[i]];
      fuzz::Check(before > now || (before == now && letters[i - 1] < letters[i]),
                  "letters out of order");
    }
  }
  fuzz::Check(data.pairCounts.size() == static_cast<std::size_t>(kByteValues * kByteValues),
              "the pair table resized");
}

bool SameData(const LanguageData& a, const LanguageData& b) {
  return a.code == b.code && a.name == b.name && a.words == b.words && a.phrases == b.phrases &&
         a.letterCounts == b.letterCounts && a.pairCounts == b.pairCounts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::NoteWhatIsRun(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource file = fuzz::WholeInput(data, size);
  LanguageData language;
  fuzz::Check(ReadLanguageData(file, language).ok(), "a readable language file is refused");
  fuzz::Check(language.code.empty() || !language.name.empty(), "a code without a name");
  CheckWords(language);
  CheckPhrases(language);
  CheckLetters(language);

  MemorySource whole("fuzz input", std::string_view(reinterpret_cast<const char*>(data), size));
  LanguageData again;
  fuzz::Check(ReadLanguageData(whole, again).ok(), "a second reading is refused");
  fuzz::Check(SameData(language, again), "the reads' lengths change what is read");
  return 0;
}

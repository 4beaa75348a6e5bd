#pragma once

// The language data that courses and practice are built from: one file per language in
// data/languages/ (the format is described at the top of each file and in the README),
// read into plain data. Text is held as the core holds all text, in Windows-1252 bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

class ByteSource;

// Letters are counted per Windows-1252 byte.
inline constexpr int kByteValues = 256;

struct LanguageData {
  // The language's code ("en", "en-GB", "de", "fr", "es") and its name in English as the
  // wizard lists it ("English (British)").
  std::string code;
  std::string name;

  // The words, most common first, each at most once. Lower case unless the language
  // writes the word with a capital (German nouns).
  std::vector<std::string> words;

  // Short phrases or sentence patterns of the language's words, one per entry.
  std::vector<std::string> phrases;

  // How often each byte occurs in running text, and each pair of bytes (first, second)
  // with a word: counts, not shares, so that files stay exact integers.
  std::array<std::uint64_t, kByteValues> letterCounts{};
  std::vector<std::uint64_t> pairCounts = std::vector<std::uint64_t>(kByteValues * kByteValues);

  std::uint64_t PairCount(unsigned char first, unsigned char second) const {
    return pairCounts[first * kByteValues + second];
  }

  // The letters of the language (bytes for which IsWordChar holds and that occur at all),
  // most frequent first; ties in byte order.
  std::vector<unsigned char> LettersByFrequency() const;
};

// The largest language file read; a larger one is refused with its size.
inline constexpr std::size_t kMaxLanguageFileBytes = 16u * 1024 * 1024;

// Reads a language file from a source (a file or bytes in memory). Malformed lines are
// skipped as the other readers skip them; a file too large or unreadable fails with its
// name and reason, and `data` is then left empty.
Status ReadLanguageData(ByteSource& source, LanguageData& data);

// Reads every "*.txt" of `folder` (data/languages beside the program), sorted by code.
Status ReadLanguageFolder(const std::string& folder, std::vector<LanguageData>& languages);

// The languages read once and held by everything that builds from them (the courses and
// practice): the word lists are the larger part of the program's memory.
using SharedLanguages = std::shared_ptr<const std::vector<LanguageData>>;

// A language's name (Windows-1252 bytes, in English as its file spells it) in the user's
// language, as a list shows it or inside a sentence: the catalogue's name for a language that
// Pellimore ships, else the name as it is.
enum class LanguageNameUse { kListed, kInSentence };
std::string LanguageDisplayName(const std::string& name,
                                LanguageNameUse use = LanguageNameUse::kListed);

}  // namespace pellimore

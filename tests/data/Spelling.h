#pragma once

// The spelling check of the shipped language data: Debian's hunspell program and the
// dictionary of each language.

#include <set>
#include <string>
#include <vector>

namespace pellimore::test_support {

inline const std::string kLanguagesFolder = PELLIMORE_SOURCE_DIR "/data/languages";

// The hunspell dictionary of a language's code ("en-GB" -> "en_GB", "de" -> "de_DE").
std::string HunspellDictionary(const std::string& code);

// The words (Windows-1252, as the core holds them) that hunspell's `dictionary` does not
// accept. Fails the test and gives every word when hunspell cannot be run.
std::set<std::string> Misspelled(const std::string& dictionary,
                                 const std::vector<std::string>& words);

}  // namespace pellimore::test_support

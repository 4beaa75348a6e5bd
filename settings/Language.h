#pragma once

#include <string>

namespace pellimore {

// The language: setting of the config.txt that the program will read (the user's, else the
// bundled one beside the program in `bundledFolder`), or empty. Read before anything else,
// so that even --help speaks the chosen language; a file that cannot be read gives empty
// here and is reported when the settings are read in earnest.
std::string ConfiguredLanguage(const std::string& bundledFolder);

// Starts the program's translation (platform/Translate.h): the catalogues under
// `bundledFolder`/locale, the language of config.txt over the environment's.
void StartProgramTranslation(const std::string& bundledFolder);

// The catalogues' folder beside the program.
inline constexpr const char* kLocaleFolderName = "locale";

}  // namespace pellimore

#pragma once

#include <clocale>
#include <string>

#include "platform/Paths.h"
#include "platform/Translate.h"
#include "tests/support/ScopedEnv.h"

namespace pellimore::test_support {

// The catalogues the build put beside the tests.
inline std::string LocaleFolder() {
  return PathAppend(ExecutableFolder(), "locale");
}

// A real German locale (de_DE.UTF-8), made by the build with localedef into the build folder
// and found through LOCPATH, so that a test sees what a German desktop's locale does to the
// program whatever locales the machine has.
inline constexpr const char* kGermanLocale = "de_DE.UTF-8";

// The program's translation started as the program starts it, from the environment this
// object sets (every variable gettext reads, saved and given back) and the language:
// setting `configured`. On destruction the process speaks English in the C locale again.
class Translated {
 public:
  Translated(const std::string& locale, const std::string& configured,
             const std::string& languageList = std::string())
      : m_lcAll("LC_ALL", locale),
        m_lcMessages("LC_MESSAGES"),
        m_lang("LANG"),
        m_language("LANGUAGE") {
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    if (languageList.empty()) {
      unsetenv("LANGUAGE");
    } else {
      setenv("LANGUAGE", languageList.c_str(), 1);
    }
    StartTranslation(LocaleFolder(), configured);
  }
  ~Translated() {
    unsetenv("LANGUAGE");
    StartTranslation(LocaleFolder(), "C");
    std::setlocale(LC_ALL, "C");
  }
  Translated(const Translated&) = delete;
  Translated& operator=(const Translated&) = delete;

 private:
  ScopedEnv m_locpath{"LOCPATH", PELLIMORE_TEST_LOCALES};
  ScopedEnv m_lcAll;
  ScopedEnv m_lcMessages;
  ScopedEnv m_lang;
  ScopedEnv m_language;
};

}  // namespace pellimore::test_support

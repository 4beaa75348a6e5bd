#include "platform/Translate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/Translation.h"

namespace pellimore {
namespace {

using test_support::kGermanLocale;
using test_support::Translated;

// Which language the program speaks, from the environment as gettext reads it and from the
// language: setting, told by one word of the catalogues.
struct LanguageCase {
  const char* name;
  const char* lcAll;
  const char* languageList;  // LANGUAGE
  const char* configured;    // language: in config.txt
  const char* language;      // what TranslationLanguage says
  const char* start;         // "Start" in that language
};

constexpr LanguageCase kLanguageCases[] = {
    {"LocaleAlone", kGermanLocale, "", "", kGermanLocale, "Starten"},
    // The machine need not have generated the locale of the language it asks for.
    {"LocaleNotInstalled", "fr_FR.UTF-8", "", "", "fr_FR.UTF-8", "Démarrer"},
    {"LanguageListFirstFound", "fr_FR.UTF-8", "es:de", "", "es", "Empezar"},
    {"LanguageListSkipsEmptyEntries", kGermanLocale, ":fr", "", "fr", "Démarrer"},
    // gettext ignores LANGUAGE in the C locale, and so does the program.
    {"CLocaleIgnoresLanguageList", "C", "de", "", "", "Start"},
    {"PosixLocaleIsEnglish", "POSIX", "", "", "", "Start"},
    {"NothingSetIsEnglish", "", "", "", "", "Start"},
    {"EnglishFirstInTheListWins", kGermanLocale, "en_GB:de", "", "", "Start"},
    {"SettingWinsOverLocale", kGermanLocale, "", "fr", "fr", "Démarrer"},
    {"SettingWinsOverLanguageList", "fr_FR.UTF-8", "de", "es_ES", "es_ES", "Empezar"},
    {"SettingWithoutAnyLocale", "", "", "de", "de", "Starten"},
    {"SettingEnglishOverGermanLocale", kGermanLocale, "", "en", "", "Start"},
    {"LanguageWithoutCatalogueIsEnglish", "pt_BR.UTF-8", "", "", "pt_BR.UTF-8", "Start"},
    {"PseudoLanguage", "C.UTF-8", "", "en@pseudo", "en@pseudo", "[Štárt ~]"},
};

class LanguageChoiceTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoiceTest, SpeaksTheChosenLanguage) {
  const LanguageCase& c = GetParam();
  const Translated translated(c.lcAll, c.configured, c.languageList);
  EXPECT_EQ(TranslationLanguage(), c.language);
  EXPECT_STREQ(Translate("Start"), c.start);
}

INSTANTIATE_TEST_SUITE_P(Translate, LanguageChoiceTest, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TranslateTest, PluralFormsFollowTheLanguage) {
  const struct {
    const char* language;
    unsigned long count;
    const char* expected;
  } cases[] = {
      {"en", 1, ": pressed %lld time"},
      {"en", 2, ": pressed %lld times"},
      {"de", 1, ": %lld-mal gedrückt"},
      {"es", 1, ": pulsada %lld vez"},
      {"es", 2, ": pulsada %lld veces"},
      {"es", 0, ": pulsada %lld veces"},
      // French counts 0 as singular.
      {"fr", 0, " : pressée %lld fois"},
      {"fr", 1, " : pressée %lld fois"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
    const Translated translated("C.UTF-8", c.language);
    EXPECT_STREQ(TranslatePlural(": pressed %lld time", ": pressed %lld times", c.count),
                 c.expected);
  }
  const Translated french("C.UTF-8", "fr");
  EXPECT_STREQ(TranslatePlural(", %lld error (%.0f%%)", ", %lld errors (%.0f%%)", 2),
               ", %lld erreurs (%.0f %%)");
}

TEST(TranslateTest, ContextsKeepTheirOwnTranslation) {
  const Translated translated("C.UTF-8", "de");
  EXPECT_STREQ(TranslateIn("language code", "en"), "de");
  EXPECT_STREQ(TranslateIn("decimal separator", "."), ",");
  // A context the catalogue lacks gives the text as written, not gettext's joined key.
  EXPECT_STREQ(TranslateIn("no such context", "Start"), "Start");
}

TEST(TranslateTest, UiNumbersTakeTheLanguagesDecimalSeparator) {
  const struct {
    const char* language;
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {"en", 90.0, 2, "90.00"},      {"en", 1234.5678, 2, "1234.57"}, {"de", 90.0, 2, "90,00"},
      {"fr", -5.5, 2, "-5,50"},      {"es", 0.125, 1, "0,1"},         {"de", 250.0, 0, "250"},
      {"en@pseudo", 1.5, 2, "1,50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const Translated translated("C.UTF-8", c.language);
    EXPECT_EQ(UiNumber(c.value, c.decimals), c.expected);
  }
}

TEST(TranslateTest, FillInReplacesEachDirectiveInTurnOrByNumber) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"unknown option '%s'", "unknown option 'A'"},
      {"%s then %s", "A then B"},
      {"%2$s before %1$s", "B before A"},
      {"100%% of %s", "100% of A"},
      {"%s, %s and %s", "A, B and "},  // a value missing stays empty
      {"a lone % and %d stay", "a lone % and %d stay"},
      {"ends in %", "ends in %"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillIn(c.format, {"A", "B"}), c.expected) << c.format;
  }
  // A value is inserted as it is, however long and whatever it holds.
  const std::string longName(5000, 'x');
  EXPECT_EQ(FillIn("'%s'", {longName + "%s"}), "'" + longName + "%s'");
}

TEST(TranslateTest, NumbersInFilesKeepTheirPointUnderAGermanLocale) {
  const Translated translated(kGermanLocale, "de");
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), kGermanLocale)
      << "the build's German locale is missing (LOCPATH " << PELLIMORE_TEST_LOCALES << ")";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", 90.0);
  EXPECT_STREQ(buffer, "90.00");
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);

  // The locale is real: a library that sets the whole locale again (Qt's application does)
  // gets its decimal comma, and PinLocale puts the point back.
  std::setlocale(LC_ALL, "");
  std::snprintf(buffer, sizeof buffer, "%.2f", 90.0);
  EXPECT_STREQ(buffer, "90,00");
  PinLocale();
  std::snprintf(buffer, sizeof buffer, "%.2f", 90.0);
  EXPECT_STREQ(buffer, "90.00");
  EXPECT_STREQ(Translate("Start"), "Starten");
}

}  // namespace
}  // namespace pellimore

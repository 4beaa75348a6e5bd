#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The program's words in the reader's language, from the gettext catalogue of its domain
// (po/*.po, compiled beside the program under locale/LANG/LC_MESSAGES/). Every front end and
// the core read one catalogue. Translated text is UTF-8, whatever the locale's character set;
// a text that the catalogue lacks comes back as it was given, so English needs no catalogue.

namespace pellimore {

inline constexpr const char* kTextDomain = "pellimore";

// Marks a text for the catalogue where it is written (in a table, as a constant) and
// translated where it is used, with Translate.
constexpr const char* N_(const char* text) {
  return text;
}

// The same for a text translated with TranslateIn(context, text).
constexpr const char* NC_(const char* /*context*/, const char* text) {
  return text;
}

// The catalogue's text for `text`, or `text` itself. The pointer lives as long as the
// program (or as `text`).
const char* Translate(const char* text);

// The same as Windows-1252 bytes, for a text that joins the core's own (the summary, a key's
// name); a character with no byte there becomes '?'.
std::string TranslateCp1252(const char* text);

// The catalogue's text for `text` in `context` (the same English word meaning two
// things), or `text` itself.
const char* TranslateIn(const char* context, const char* text);

// The singular or the plural form that the language uses for `count`.
const char* TranslatePlural(const char* singular, const char* plural, unsigned long count);

// `format` with each "%s" replaced by the next of `values` (or "%2$s" by the second, so that
// a translation can change their order) and "%%" by "%": the one directive of the texts
// that name files, options and layouts, whose lengths no buffer bounds.
std::string FillIn(std::string_view format, std::initializer_list<std::string_view> values);

// Chooses the language and opens the catalogues under `localeFolder`. `configured` is the
// language: setting ("de", "fr_FR", "en@pseudo", several joined by ':'); when empty, the
// language comes from the environment as gettext takes it: LANGUAGE, a list, unless the
// locale is C or POSIX, where the program speaks English; then LC_ALL, LC_MESSAGES, LANG.
// "en", "C" or "POSIX" choose English. Also pins the locale (PinLocale). Call it once, at
// start, before any text is translated.
void StartTranslation(const std::string& localeFolder, const std::string& configured);

// The files the program writes (report, course, history, CSV) and reads hold numbers with a
// decimal point whatever the locale: LC_NUMERIC stays "C". A library that sets the whole
// locale from the environment (Qt's application, curses programs) is followed by this call.
// It also keeps LC_MESSAGES off "C", where gettext would ignore the language chosen.
void PinLocale();

// The chosen language as the first of its list names it ("de_DE", "en@pseudo"), or empty
// for English.
const std::string& TranslationLanguage();

// A number as the user interface shows it: `decimals` digits after the language's decimal
// separator (a comma in German, French and Spanish), no grouping.
std::string UiNumber(double value, int decimals);

// The language's decimal separator, from the catalogue ("." in English).
std::string_view UiDecimalSeparator();

}  // namespace pellimore

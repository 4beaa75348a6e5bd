#include "platform/Translate.h"

#include <libintl.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CodePage.h"

namespace pellimore {

namespace {

// Whether a catalogue is read at all: English is the texts as written.
bool g_translating = false;
std::string g_language;

// gettext keeps a context and its text as one key, joined by this byte.
constexpr char kContextSeparator = '\004';

bool IsPlainLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX";
}

// An entry of a language list that means the texts as written: gettext would go on to the
// next entry (no English catalogue exists), which is not what a user who lists English
// first asks for.
bool IsEnglish(std::string_view entry) {
  if (IsPlainLocale(entry) || entry.starts_with("C.")) {
    return true;
  }
  if (entry.find('@') != std::string_view::npos) {
    return false;  // en@pseudo, the test language, is not English
  }
  return entry == "en" || entry.starts_with("en_") || entry.starts_with("en.");
}

const char* EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The language list as gettext reads the environment for LC_MESSAGES.
std::string EnvironmentLanguages() {
  const char* locale = EnvironmentValue("LC_ALL");
  if (locale == nullptr) {
    locale = EnvironmentValue("LC_MESSAGES");
  }
  if (locale == nullptr) {
    locale = EnvironmentValue("LANG");
  }
  if (locale == nullptr || IsPlainLocale(locale)) {
    return std::string();
  }
  if (const char* languages = EnvironmentValue("LANGUAGE")) {
    return languages;
  }
  return locale;
}

// The list up to its first English entry, with empty entries left out.
std::string UntilEnglish(std::string_view list) {
  std::string kept;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string_view::npos) {
      end = list.size();
    }
    const std::string_view entry = list.substr(start, end - start);
    if (!entry.empty()) {
      if (IsEnglish(entry)) {
        break;
      }
      if (!kept.empty()) {
        kept += ':';
      }
      kept += entry;
    }
    start = end + 1;
  }
  return kept;
}

}  // namespace

const char* Translate(const char* text) {
  if (!g_translating || text == nullptr || text[0] == '\0') {
    return text;
  }
  return dgettext(kTextDomain, text);
}

std::string TranslateCp1252(const char* text) {
  return Utf8ToCp1252(Translate(text));
}

const char* TranslateIn(const char* context, const char* text) {
  if (!g_translating || text == nullptr || text[0] == '\0') {
    return text;
  }
  std::string key = context;
  key += kContextSeparator;
  key += text;
  const char* found = dgettext(kTextDomain, key.c_str());
  // gettext hands back its argument when the catalogue has no entry: that is the key,
  // which dies here, so the text as written stands instead.
  return found == key.c_str() ? text : found;
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long count) {
  if (!g_translating) {
    return count == 1 ? singular : plural;
  }
  return dngettext(kTextDomain, singular, plural, count);
}

void StartTranslation(const std::string& localeFolder, const std::string& configured) {
  std::setlocale(LC_ALL, "");
  const std::string languages =
      UntilEnglish(configured.empty() ? EnvironmentLanguages() : configured);
  g_translating = !languages.empty();
  g_language = languages.substr(0, languages.find(':'));
  if (g_translating) {
    // gettext takes the list from LANGUAGE; set here it also holds where the chosen language
    // is not installed as a locale (the locale then stays C).
    setenv("LANGUAGE", languages.c_str(), 1);
    bindtextdomain(kTextDomain, localeFolder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
  }
  PinLocale();
}

void PinLocale() {
  std::setlocale(LC_NUMERIC, "C");
  if (!g_translating) {
    return;
  }
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages == nullptr || IsPlainLocale(messages)) {
    // gettext ignores LANGUAGE in the C locale; C.UTF-8 is C in all else and is always there.
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) {
      std::setlocale(LC_MESSAGES, "C.utf8");
    }
  }
}

const std::string& TranslationLanguage() {
  return g_language;
}

std::string FillIn(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    if (ch != '%' || i + 1 >= format.size()) {
      text += ch;
      ++i;
      continue;
    }
    if (format[i + 1] == '%') {
      text += '%';
      i += 2;
      continue;
    }
    std::size_t which = next;
    std::size_t end = i + 1;
    if (format[end] >= '1' && format[end] <= '9' && end + 2 < format.size() &&
        format[end + 1] == '$' && format[end + 2] == 's') {
      which = static_cast<std::size_t>(format[end] - '1');
      end += 2;
    } else if (format[end] != 's') {
      text += ch;
      ++i;
      continue;
    } else {
      ++next;
    }
    if (which < values.size()) {
      text += values.begin()[which];
    }
    i = end + 1;
  }
  return text;
}

std::string_view UiDecimalSeparator() {
  // TRANSLATORS: the decimal separator of numbers on screen (a comma in most of Europe).
  // Files the program writes always use a point.
  return TranslateIn("decimal separator", ".");
}

std::string UiNumber(double value, int decimals) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    return std::string();
  }
  std::string text(buffer, end);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    text.replace(point, 1, UiDecimalSeparator());
  }
  return text;
}

}  // namespace pellimore

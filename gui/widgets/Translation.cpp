/*
 * Routes Qt's text lookups to the gettext catalogue, with Qt's own translations behind it, and
 * turns the core's UTF-8 texts into QStrings for the widgets.
 */
#include "gui/widgets/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "platform/Translate.h"

QString GettextTranslator::translate(const char* /*context*/, const char* sourceText,
                                     const char* disambiguation, int /*n*/) const {
  if (sourceText == nullptr || sourceText[0] == '\0') {
    return QString();
  }
  const char* found = disambiguation != nullptr && disambiguation[0] != '\0'
                          ? pellimore::TranslateIn(disambiguation, sourceText)
                          : pellimore::Translate(sourceText);
  // Compares pointers, not text: getting the same pointer back counts as no entry, and the null
  // QString sends Qt on to the translator installed before.
  if (found == sourceText) {
    return QString();
  }
  return QString::fromUtf8(found);
}

void InstallTranslators() {
  // Qt's application has just set the whole locale from the environment.
  pellimore::PinLocale();
  const std::string& language = pellimore::TranslationLanguage();
  if (language.empty()) {
    return;
  }
  // Drops a modifier from the name: "sr@latin" gives "sr"; without an '@', find gives npos and
  // substr keeps the whole name.
  const QLocale locale(QString::fromStdString(language.substr(0, language.find('@'))));
  QLocale::setDefault(locale);
  auto* qtTexts = new QTranslator(QCoreApplication::instance());
  if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTexts);
  }
  // Installed last, so asked first: the program's words before Qt's.
  QCoreApplication::installTranslator(new GettextTranslator(QCoreApplication::instance()));
}

QString CoreText(const char* text) {
  return QString::fromUtf8(pellimore::Translate(text));
}

// `form` must already be the chosen plural; "%1 lines" with 12 gives "12 lines".
QString CountText(const char* form, long long count) {
  return QString::fromUtf8(form).arg(count);
}

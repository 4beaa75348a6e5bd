#pragma once

#include <QString>
#include <QTranslator>

// The window speaks from the program's gettext catalogue (platform/Translate.h): tr() in any
// widget asks it, through this translator, and Qt's own words (the standard buttons, the
// file dialog, the context menus) come from Qt's translations.

// Answers Qt's tr() from the catalogue: the disambiguation is gettext's context. A text the
// catalogue lacks gets no answer here, so that Qt asks its own translations next.
class GettextTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText,
                    const char* disambiguation = nullptr, int n = -1) const override;
  bool isEmpty() const override { return false; }
};

// Installs both translators on the application for the language StartTranslation chose,
// and makes it the default locale of the window's numbers. Call it once the application
// exists.
void InstallTranslators();

// A text of the core, translated, as the window shows it.
QString CoreText(const char* text);

// The form of a text with a number in it that TranslatePlural chose for `count` ("%1 lines"),
// with the count in place of its %1. Qt's tr() has no plural forms here: a text that counts
// is marked and chosen with TranslatePlural.
QString CountText(const char* form, long long count);

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <clocale>
#include <cstdio>
#include <string>

#include "choice/ChoiceTexts.h"
#include "gui/widgets/Translation.h"
#include "gui/wizard/TypeSheet.h"
#include "session/Session.h"
#include "tests/support/Translation.h"

namespace {

using pellimore::test_support::kGermanLocale;
using pellimore::test_support::Translated;

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

// The window speaks from the program's catalogue through tr(), and Qt's own words from Qt's
// translations, in the language the program chose.
class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void GermanFromBothCatalogues() {
    const Translated german(kGermanLocale, "de");
    // What Qt's application does at its start, which the program follows with the install.
    std::setlocale(LC_ALL, "");
    InstallTranslators();

    // The program's words, whatever the context tr() names.
    QCOMPARE(tr("Quit"), QStringLiteral("Beenden"));
    QCOMPARE(QCoreApplication::translate("CMainFrame", "Keyboard guide"),
             QStringLiteral("Tastaturhilfe"));
    // A text in neither catalogue stays as written.
    QCOMPARE(tr("No such text anywhere"), QStringLiteral("No such text anywhere"));

    // Qt's own: a standard button, and the wizard's own buttons.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QVERIFY2(box.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("Abbrechen")),
             qPrintable(box.button(QDialogButtonBox::Cancel)->text()));

    pellimore::Session session;
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    CTypeSheet sheet(session);
    sheet.show();
    QCOMPARE(sheet.windowTitle(), Utf8("Übung auswählen"));
    QVERIFY2(sheet.button(QWizard::BackButton)->text().contains(Utf8("Zurück")),
             qPrintable(sheet.button(QWizard::BackButton)->text()));
    QVERIFY2(sheet.button(QWizard::FinishButton)->text().contains(QStringLiteral("Starten")),
             qPrintable(sheet.button(QWizard::FinishButton)->text()));
    bool instructionsShown = false;
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
      instructionsShown = instructionsShown || label->text().startsWith(Utf8("Wählen Sie unten"));
    }
    QVERIFY(instructionsShown);

    // The files' numbers keep their point after Qt set the locale.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    QCOMPARE(buffer, "1.5");
    // The window's own numbers follow the language.
    QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
  }

  // In the test language a text that goes through the catalogue shows bracketed and
  // accented, so that a plain English one stands out.
  void PseudoLanguageInTheWindow() {
    const Translated pseudo("C.UTF-8", "en@pseudo");
    InstallTranslators();
    pellimore::Session session;
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    CTypeSheet sheet(session);
    sheet.show();
    QCOMPARE(sheet.windowTitle(), Utf8("[Çhööšé šöürçé éxérçíšé ~~~~~~]"));
    QCOMPARE(tr("Quit"), Utf8("[Qüít ~]"));
  }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"

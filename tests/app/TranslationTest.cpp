#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cstdio>
#include <string>

#include "choice/ChoiceTexts.h"
#include "gui/pictures/DigitPictures.h"
#include "gui/typing/GaugeBar.h"
#include "gui/widgets/Translation.h"
#include "gui/wizard/SourceChoosePage.h"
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

  // A count in the window takes the language's singular or plural, which tr() alone would
  // not give: what a screen reader hears of an exercise of one line, and of the gauges.
  void GermanCountsInTheWindow() {
    const Translated german(kGermanLocale, "de");
    InstallTranslators();
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Eins.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Eine Zeile\n==\nabc\n");
    file.close();
    pellimore::Session session;
    session.SetExercisesFolder(folder.path().toStdString());
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    CTypeSheet sheet(session);
    sheet.show();
    QListWidget* list = sheet.page()->exerciseList();
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    QCOMPARE(list->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
             Utf8("1 Zeile, 1 Wort, 4 Zeichen. Eine Zeile"));

    CDigitPictures pictures;
    CGaugeBar bar(pictures);
    struct Case {
      int speed;
      const char* figure;
      const char* said;
    };
    const Case cases[] = {
        {.speed = 1, .figure = "1 WpM", .said = "Geschwindigkeit 1 Wort pro Minute"},
        {.speed = 42, .figure = "42 WpM", .said = "Geschwindigkeit 42 Wörter pro Minute"}};
    for (const Case& c : cases) {
      bar.ShowSpeedFigure(c.speed);
      QCOMPARE(bar.speedFigure(), Utf8(c.figure));
      QCOMPARE(bar.findChild<QProgressBar*>(QStringLiteral("speedGauge"))->accessibleName(),
               Utf8(c.said));
    }
  }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <string>

#include "app/PellimoreApp.h"
#include "choice/SourceChoosePage.h"
#include "choice/TypeSheet.h"
#include "tests/app/ModalAnswerer.h"

namespace {

void WriteFile(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// A folder of three exercises whose names sort differently by case, and a file that is no
// exercise.
struct ExerciseFolder {
  ExerciseFolder() {
    WriteFile(filePath("beta.txt"), "Second\nexercise\n\nTwo paragraphs\n=====\nab cd, ef.\nxy\n");
    WriteFile(filePath("Alpha.txt"), "First\n==\nabc\n");
    WriteFile(filePath("gamma.TXT"), "Third \xE9t\xE9\r\n=\r\nq\r\n");
    WriteFile(filePath("notes.md"), "not an exercise\n=\nzz\n");
  }
  QString filePath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

// The wizard, shown, on that folder and the bundled layouts.
struct WizardUnderTest {
  WizardUnderTest() { sheet.show(); }

  static CPellimoreApp& Prepare(CPellimoreApp& app, const ExerciseFolder& folder) {
    app.m_exercisesFolder = folder.dir.path().toStdString();
    app.m_layouts.Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    return app;
  }

  CSourceChoosePage& page() { return *sheet.page(); }
  QAbstractButton* start() { return sheet.button(QWizard::FinishButton); }
  QAbstractButton* cancel() { return sheet.button(QWizard::CancelButton); }
  QString entry(int row) { return page().exerciseList()->item(row)->text(); }

  void Click(const QString& name) {
    QListWidget* list = page().exerciseList();
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY2(item != nullptr, qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  ExerciseFolder folder;
  CPellimoreApp app;
  CTypeSheet sheet{Prepare(app, folder)};
};

}  // namespace

class TypeSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { VerifyNoWindowLeft(); }

  void opensWithSortedListNothingSelectedAndOnlyCancel() {
    WizardUnderTest t;
    QCOMPARE(t.page().exerciseList()->count(), 3);
    QCOMPARE(t.entry(0), QStringLiteral("Alpha"));
    QCOMPARE(t.entry(1), QStringLiteral("beta"));
    QCOMPARE(t.entry(2), QStringLiteral("gamma"));
    QVERIFY(t.page().exerciseList()->selectedItems().isEmpty());
    QCOMPARE(t.page().descriptionBox()->toPlainText(), QString());
    QCOMPARE(t.page().linesBox()->text(), QStringLiteral("0"));
    QVERIFY(!t.start()->isVisible());
    QVERIFY(t.cancel()->isVisible());
    QVERIFY(t.cancel()->isEnabled());
    for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton}) {
      QVERIFY(t.sheet.button(which)->isVisible());
      QVERIFY(!t.sheet.button(which)->isEnabled());
    }
    QCOMPARE(t.sheet.windowTitle(), QStringLiteral("Choose source exercise"));
    QStringList texts;
    for (const QLabel* label : t.page().findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) {
        texts << label->text();
      }
    }
    texts << t.page().findChild<QGroupBox*>()->title();
    texts.sort();
    QCOMPARE(texts, (QStringList{
                        QStringLiteral("Characters"),
                        QStringLiteral("Exercise :"),
                        QStringLiteral("Keyboard layout"),
                        QStringLiteral("Lines"),
                        QStringLiteral("Select an exercise from the list below. Information about "
                                       "the selected exercise will appear below. Then click "
                                       "\"Start\" to begin the typing exercise. "),
                        QStringLiteral("Statistics"),
                        QStringLiteral("Words"),
                    }));

    QComboBox* layouts = t.page().layoutBox();
    QVERIFY(layouts->isEditable());
    QCOMPARE(layouts->count(), static_cast<int>(t.app.m_layouts.Names().size()));
    QVERIFY(layouts->count() > 2);
    QCOMPARE(layouts->currentIndex(), 0);
    QCOMPARE(layouts->currentText(), QString::fromStdString(t.app.m_layouts.Names().front()));
  }

  void selectionShowsTheExerciseAndOffersStart() {
    WizardUnderTest t;
    t.Click(QStringLiteral("beta"));
    QCOMPARE(t.app.m_exerciseName, std::string("beta"));
    QCOMPARE(t.sheet.m_exercisePath, t.folder.filePath("beta.txt").toStdString());
    // Lines of a paragraph flow together in the box; an empty line parts paragraphs.
    QCOMPARE(t.page().descriptionBox()->toPlainText(),
             QStringLiteral("Second exercise\n\nTwo paragraphs"));
    QCOMPARE(t.page().linesBox()->text(), QStringLiteral("2"));
    QCOMPARE(t.page().wordsBox()->text(), QStringLiteral("4"));
    QCOMPARE(t.page().charactersBox()->text(), QStringLiteral("14"));
    QVERIFY(t.start()->isVisible());
    QVERIFY(t.start()->isEnabled());
    QCOMPARE(t.start()->text(), QStringLiteral("Start"));
    QVERIFY(!t.sheet.button(QWizard::BackButton)->isVisible());
    QVERIFY(!t.sheet.button(QWizard::NextButton)->isVisible());

    // A second selection replaces everything; the file keeps its own extension, and a
    // Windows-1252 description shows as its characters.
    t.Click(QStringLiteral("gamma"));
    QCOMPARE(t.app.m_exerciseName, std::string("gamma"));
    QCOMPARE(t.sheet.m_exercisePath, t.folder.filePath("gamma.TXT").toStdString());
    QCOMPARE(t.page().descriptionBox()->toPlainText(), QStringLiteral("Third \u00E9t\u00E9"));
    QCOMPARE(t.page().charactersBox()->text(), QStringLiteral("4"));
  }

  void doubleClickOnlySelects() {
    WizardUnderTest t;
    QListWidget* list = t.page().exerciseList();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(0)).center());
    QVERIFY(t.sheet.isVisible());
    QCOMPARE(t.app.m_exerciseName, std::string("Alpha"));
    QVERIFY(t.start()->isVisible());
  }

  void selectionCannotBeTakenAway() {
    // Control+click would leave "Start" offered with no entry chosen; a list box keeps its
    // one selection.
    WizardUnderTest t;
    t.Click(QStringLiteral("beta"));
    QListWidget* list = t.page().exerciseList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().front()->text(), QStringLiteral("beta"));
    QCOMPARE(t.sheet.m_exercisePath, t.folder.filePath("beta.txt").toStdString());
  }

  void exerciseThatCanNoLongerBeReadSaysWhyAndOffersNoStart() {
    WizardUnderTest t;
    QVERIFY(QFile::remove(t.folder.filePath("Alpha.txt")));
    t.Click(QStringLiteral("Alpha"));
    QVERIFY2(t.page().descriptionBox()->toPlainText().contains(QStringLiteral("No such file")),
             qPrintable(t.page().descriptionBox()->toPlainText()));
    QVERIFY(!t.start()->isVisible());
    // A readable one chosen after it brings "Start" back.
    t.Click(QStringLiteral("beta"));
    QVERIFY(t.start()->isVisible());
  }

  void emptyFolderOffersOnlyCancel() {
    QTemporaryDir empty;
    CPellimoreApp app;
    app.m_exercisesFolder = empty.path().toStdString() + "/exercises";
    CTypeSheet sheet(app);
    sheet.show();
    QCOMPARE(sheet.page()->exerciseList()->count(), 0);
    QVERIFY(!sheet.button(QWizard::FinishButton)->isVisible());
    QTest::mouseClick(sheet.button(QWizard::CancelButton), Qt::LeftButton);
    QCOMPARE(sheet.result(), static_cast<int>(QDialog::Rejected));
  }

  void layoutTakesEffectOnlyWithStart_data() {
    QTest::addColumn<bool>("pressStart");
    QTest::addColumn<QString>("typedText");
    QTest::addColumn<int>("expectedLayout");
    QTest::newRow("third layout picked, Start") << true << QString() << 2;
    QTest::newRow("third layout picked, Cancel") << false << QString() << 1;
    QTest::newRow("unknown name typed, Start") << true << QStringLiteral("Klingon") << 1;
  }

  void layoutTakesEffectOnlyWithStart() {
    QFETCH(bool, pressStart);
    QFETCH(QString, typedText);
    QFETCH(int, expectedLayout);
    WizardUnderTest t;
    t.app.m_layouts.Select(1);  // in use before the wizard
    t.Click(QStringLiteral("beta"));
    QComboBox* layouts = t.page().layoutBox();
    layouts->setCurrentIndex(2);
    if (!typedText.isEmpty()) {
      layouts->lineEdit()->selectAll();
      QTest::keyClicks(layouts->lineEdit(), typedText);
    }
    QCOMPARE(t.app.m_layouts.m_current, 1);
    QTest::mouseClick(pressStart ? t.start() : t.cancel(), Qt::LeftButton);
    QCOMPARE(t.sheet.result(),
             static_cast<int>(pressStart ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(t.app.m_layouts.m_current, expectedLayout);
    // The name is kept from the selection even when the wizard was cancelled.
    QCOMPARE(t.app.m_exerciseName, std::string("beta"));
  }
};

QTEST_MAIN(TypeSheetTest)
#include "TypeSheetTest.moc"

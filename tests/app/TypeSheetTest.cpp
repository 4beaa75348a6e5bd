#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <string>
#include <vector>

#include "gui/wizard/SourceChoosePage.h"
#include "gui/wizard/TypeSheet.h"
#include "history/SqliteHistory.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "tests/app/ModalAnswerer.h"

namespace {

// The stream is a temporary, closed when the statement ends, so a wizard opened next finds the
// whole file. Binary mode keeps CRLF and single bytes such as E9 as spelt.
void WriteFile(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// A folder of three exercises whose names sort differently by case, and a file that is no
// exercise.
struct ExerciseFolder {
  ExerciseFolder() {
    // Counting starts after the equals signs and the one byte behind them: "ab cd, ef." with its
    // line feed is 11 characters and "xy" with its own is 3, hence 14 characters, 2 lines and 4
    // words on the page.
    WriteFile(filePath("beta.txt"), "Second\nexercise\n\nTwo paragraphs\n=====\nab cd, ef.\nxy\n");
    WriteFile(filePath("Alpha.txt"), "First\n==\nabc\n");
    // The CR after the equals sign is the byte skipped here, so LF, q, CR and LF remain and 4
    // characters are counted.
    WriteFile(filePath("gamma.TXT"), "Third \xE9t\xE9\r\n=\r\nq\r\n");
    WriteFile(filePath("notes.md"), "not an exercise\n=\nzz\n");
  }
  QString filePath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

// The wizard, shown, on that folder and the bundled layouts.
struct WizardUnderTest {
  WizardUnderTest() { sheet.show(); }

  // Returns its argument so that it can run inside the initializer of sheet: the session has its
  // folder and layouts before the wizard is built on it.
  static pellimore::Session& Prepare(pellimore::Session& session, const ExerciseFolder& folder) {
    session.SetExercisesFolder(folder.dir.path().toStdString());
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    return session;
  }

  CSourceChoosePage& page() { return *sheet.page(); }
  QAbstractButton* start() { return sheet.button(QWizard::FinishButton); }
  QAbstractButton* cancel() { return sheet.button(QWizard::CancelButton); }
  QString entry(int row) { return page().exerciseList()->item(row)->text(); }
  // The entry the session's choice holds as selected.
  std::string selectedName() { return session.choice()->selectedEntry()->name; }
  // Both lookups dereference the selected entry, so a test calls them only after selecting one.
  std::string selectedPath() { return session.choice()->selectedEntry()->path; }

  // The click goes to the viewport, whose coordinates visualItemRect uses. If no row matches,
  // QVERIFY2 records the failure and leaves this helper, not the test that called it.
  void Click(const QString& name) {
    QListWidget* list = page().exerciseList();
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY2(item != nullptr, qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  // The order of these three matters. The initializer of sheet needs the files and the session, so
  // they are built first; destruction runs in reverse, so the wizard goes before the session it
  // was given and the folder is deleted last.
  ExerciseFolder folder;
  pellimore::Session session;
  CTypeSheet sheet{Prepare(session, folder)};
};

}  // namespace

class TypeSheetTest : public QObject {
  Q_OBJECT

  // A history of the test's own: the wizard marks the exercises done and selects the next
  // from it, which one left by another test would change.
  QTemporaryDir m_dataHome;

 private slots:
  void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit()); }

  // A screen reader finds every control by its name, and each field is reached by its
  // underlined letter.
  void controlsHaveNamesAndLetters() {
    WizardUnderTest t;
    QVERIFY(QTest::qWaitForWindowActive(&t.sheet));
    struct Case {
      QWidget* widget;
      QAccessible::Role role;
      const char* name;  // or, for an editable box, which is named by what it holds:
      Qt::Key letter;
      const char* label = nullptr;  // the label it is labelled by
    };
    const Case cases[] = {
        {.widget = t.page().exerciseList(),
         .role = QAccessible::List,
         .name = "Exercise",
         .letter = Qt::Key_E},
        {.widget = t.page().linesBox(),
         .role = QAccessible::EditableText,
         .name = "Lines",
         .letter = Qt::Key_L},
        {.widget = t.page().wordsBox(),
         .role = QAccessible::EditableText,
         .name = "Words",
         .letter = Qt::Key_W},
        {.widget = t.page().charactersBox(),
         .role = QAccessible::EditableText,
         .name = "Characters",
         .letter = Qt::Key_H},
        {.widget = t.page().descriptionBox(),
         .role = QAccessible::EditableText,
         .name = "Description",
         .letter = Qt::Key_unknown},
        {.widget = t.page().layoutBox(),
         .role = QAccessible::ComboBox,
         .name = nullptr,
         .letter = Qt::Key_K,
         .label = "Keyboard layout"},
        {.widget = t.page().languageBox(),
         .role = QAccessible::ComboBox,
         .name = "Lesson language",
         .letter = Qt::Key_G},
        // Its own letter: Alt+L stays with the lines' count.
        {.widget = t.page().profileBox(),
         .role = QAccessible::ComboBox,
         .name = nullptr,
         .letter = Qt::Key_R,
         .label = "Learner"},
        {.widget = t.cancel(),
         .role = QAccessible::Button,
         .name = "Cancel",
         .letter = Qt::Key_unknown},
    };
    for (const Case& c : cases) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
      QCOMPARE(accessible->role(), c.role);
      if (c.name != nullptr) {
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(c.name));
      } else {
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->text(QAccessible::Name), QString::fromLatin1(c.label));
      }
      if (c.letter != Qt::Key_unknown) {
        QTest::keyClick(&t.sheet, c.letter, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), c.widget);
      }
    }
  }

  // Names that differ only at their end are told apart: the list is as wide as they need,
  // or shortens them in the middle; each has its whole name as a tooltip. A larger wizard
  // gives the list and the description the room.
  void longNamesStayApartAndTheListGrowsWithTheWizard() {
    // WizardUnderTest opens its wizard as it is constructed, so the long-named files are written
    // here first and the wizard is built by hand.
    ExerciseFolder folder;
    const char* names[] = {"18 Common words - practice of the first hundred",
                           "19 Common words - practice of the second hundred"};
    for (const char* name : names) {
      WriteFile(folder.dir.filePath(QString::fromLatin1(name) + QStringLiteral(".txt")),
                "x\n=\nab\n");
    }
    pellimore::Session session;
    CTypeSheet sheet{WizardUnderTest::Prepare(session, folder)};
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QListWidget* list = sheet.page()->exerciseList();
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
    const int room = list->viewport()->width();
    for (const char* name : names) {
      QListWidgetItem* item = list->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0);
      QVERIFY(item != nullptr);
      QCOMPARE(item->toolTip(), QString::fromLatin1(name));
      // Repeats the shortening with the list's own font and width. Text that fits comes back whole
      // and longer text loses its middle, so either way the end must survive.
      const QString shown = list->fontMetrics().elidedText(item->text(), Qt::ElideMiddle, room);
      QVERIFY2(shown.endsWith(QStringLiteral("hundred")), qPrintable(shown));
    }

    const QSize listBefore = list->size();
    const QSize descriptionBefore = sheet.page()->descriptionBox()->size();
    sheet.resize(sheet.size() + QSize(300, 200));
    // The pending layout events have to run before the children's new sizes are read.
    QApplication::processEvents();
    QVERIFY(list->width() > listBefore.width());
    QVERIFY(list->height() > listBefore.height());
    QVERIFY(sheet.page()->descriptionBox()->width() > descriptionBefore.width());
    QVERIFY(sheet.page()->descriptionBox()->height() > descriptionBefore.height());
  }

  // The course of the picked layout is listed first; another layout or lesson language lists
  // another course at once, before "Start".
  void anotherLayoutOrLanguageListsAnotherCourse() {
    QTemporaryDir home;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    ExerciseFolder folder;
    pellimore::Session session;
    // The bundled files beside the test: the layouts, their keys and the languages.
    QVERIFY(session.ReadStartupFiles(QCoreApplication::applicationDirPath().toStdString()));
    session.SetExercisesFolder(folder.dir.path().toStdString());
    {
      CTypeSheet sheet(session);
      sheet.show();
      QVERIFY(QTest::qWaitForWindowExposed(&sheet));
      QListWidget* list = sheet.page()->exerciseList();
      QComboBox* layouts = sheet.page()->layoutBox();
      QComboBox* languages = sheet.page()->languageBox();
      // Practice and the timed tests first, then the course.
      const int firstLesson = session.choice()->generatedEntries();
      QCOMPARE(list->item(0)->text(), QStringLiteral("Practice"));
      QCOMPARE(list->item(firstLesson)->text(), QStringLiteral("01 Home keys: a s d f j k l ;"));
      QCOMPARE(languages->currentText(), QStringLiteral("English (American)"));
      QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("gamma"));

      layouts->setCurrentIndex(layouts->findText(QStringLiteral("French AZERTY")));
      QCOMPARE(list->item(firstLesson)->text(), QStringLiteral("01 Home keys: q s d f j k l m"));
      QCOMPARE(languages->currentText(), QStringLiteral("French"));
      list->setCurrentRow(firstLesson + 2);
      QVERIFY(sheet.page()->descriptionBox()->toPlainText().contains(
          QStringLiteral("French AZERTY course in French")));

      const int german = languages->findText(QStringLiteral("German"));
      languages->setCurrentIndex(german);
      emit languages->activated(german);
      QCOMPARE(list->currentRow(), firstLesson + 2);
      QVERIFY2(sheet.page()->descriptionBox()->toPlainText().contains(
                   QStringLiteral("French AZERTY course in German")),
               qPrintable(sheet.page()->descriptionBox()->toPlainText()));
      sheet.reject();
    }
    for (const auto& [name, old] :
         {std::pair{"XDG_DATA_HOME", oldData}, std::pair{"XDG_CONFIG_HOME", oldConfig}}) {
      if (old.isNull()) {
        qunsetenv(name);
      } else {
        qputenv(name, old);
      }
    }
  }

  // Runs after each test function and each data row, when the test's locals, its wizard among
  // them, are already destroyed.
  void cleanup() { VerifyNoWindowLeft(); }

  // At start-up the wizard comes up before the main window is shown: it stands in the
  // middle of the screen; once the window is there (Ctrl+N), centred on the window.
  void opensCentredOnTheWindowOrTheScreenBeforeThereIsOne() {
    ExerciseFolder folder;
    pellimore::Session session;
    WizardUnderTest::Prepare(session, folder);
    QWidget window;
    window.setGeometry(40, 30, 700, 560);
    // The hidden pass has to come first, because the window stays shown from the second pass on.
    // It is the wizard's parent in both, so only its visibility decides between the two centres.
    for (const bool shown : {false, true}) {
      const char* const place = shown ? "window" : "screen";
      if (shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
      }
      CTypeSheet sheet(session, &window);
      sheet.show();
      QVERIFY(QTest::qWaitForWindowExposed(&sheet));
      const QPoint centre =
          shown ? window.frameGeometry().center() : window.screen()->availableGeometry().center();
      const QPoint offset = sheet.frameGeometry().center() - centre;
      // Rounding may move a centre by a pixel each way: an offset of (1, -1) has length 2 and
      // passes, (2, 1) has length 3 and fails.
      QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1: %2,%3")
                                                             .arg(QLatin1String(place))
                                                             .arg(offset.x())
                                                             .arg(offset.y())));
      sheet.reject();
    }
  }

  // The first exercise is selected from the start, so that Enter starts it at once.
  void opensWithSortedListAndTheFirstExerciseSelected() {
    WizardUnderTest t;
    QCOMPARE(t.page().exerciseList()->count(), 3);
    QCOMPARE(t.entry(0), QStringLiteral("Alpha"));
    QCOMPARE(t.entry(1), QStringLiteral("beta"));
    QCOMPARE(t.entry(2), QStringLiteral("gamma"));
    QCOMPARE(t.page().exerciseList()->selectedItems().size(), 1);
    QCOMPARE(t.page().exerciseList()->selectedItems().front()->text(), QStringLiteral("Alpha"));
    QCOMPARE(t.page().descriptionBox()->toPlainText(), QStringLiteral("First"));
    QCOMPARE(t.page().linesBox()->text(), QStringLiteral("1"));
    QVERIFY(t.start()->isVisible());
    QVERIFY(t.start()->isEnabled());
    QVERIFY(t.cancel()->isVisible());
    QVERIFY(t.cancel()->isEnabled());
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
                        QStringLiteral("&Exercise :"),
                        QStringLiteral("&Keyboard layout"),
                        QStringLiteral("&Lines"),
                        QStringLiteral("&Words"),
                        QStringLiteral("C&haracters"),
                        QStringLiteral("Lea&rner"),
                        QStringLiteral("Lesson lan&guage"),
                        QStringLiteral("Select an exercise from the list below. Information about "
                                       "the selected exercise will appear below. Then click "
                                       "\"Start\" to begin the typing exercise. "),
                        QStringLiteral("Statistics"),
                    }));

    QComboBox* layouts = t.page().layoutBox();
    // A choice, not a field: a name typed at it is no layout.
    QVERIFY(!layouts->isEditable());
    QCOMPARE(layouts->count(), static_cast<int>(t.session.layouts().Names().size()));
    QVERIFY(layouts->count() > 2);
    QCOMPARE(layouts->currentIndex(), 0);
    QCOMPARE(layouts->currentText(), QString::fromStdString(t.session.layouts().Names().front()));
  }

  void selectionShowsTheExerciseAndOffersStart() {
    WizardUnderTest t;
    t.Click(QStringLiteral("beta"));
    QCOMPARE(t.selectedName(), std::string("beta"));
    QCOMPARE(t.selectedPath(), t.folder.filePath("beta.txt").toStdString());
    // Lines of a paragraph flow together in the box; an empty line parts paragraphs.
    QCOMPARE(t.page().descriptionBox()->toPlainText(),
             QStringLiteral("Second exercise\n\nTwo paragraphs"));
    QCOMPARE(t.page().linesBox()->text(), QStringLiteral("2"));
    QCOMPARE(t.page().wordsBox()->text(), QStringLiteral("4"));
    QCOMPARE(t.page().charactersBox()->text(), QStringLiteral("14"));
    // A screen reader says the counts and the first line with the entry it moves to.
    QCOMPARE(t.page().exerciseList()->currentItem()->data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("2 lines, 4 words, 14 characters. Second exercise"));
    QVERIFY(t.start()->isVisible());
    QVERIFY(t.start()->isEnabled());
    QCOMPARE(t.start()->text(), QStringLiteral("&Start"));  // Start, S underlined
    QVERIFY(!t.sheet.button(QWizard::BackButton)->isVisible());
    QVERIFY(!t.sheet.button(QWizard::NextButton)->isVisible());

    // A second selection replaces everything; the file keeps its own extension, and a
    // Windows-1252 description shows as its characters.
    t.Click(QStringLiteral("gamma"));
    QCOMPARE(t.selectedName(), std::string("gamma"));
    QCOMPARE(t.selectedPath(), t.folder.filePath("gamma.TXT").toStdString());
    QCOMPARE(t.page().descriptionBox()->toPlainText(), QStringLiteral("Third \u00E9t\u00E9"));
    // The separator line goes whole, its CR LF with it: "q", CR and LF are counted.
    QCOMPARE(t.page().charactersBox()->text(), QStringLiteral("3"));
  }

  // The counts are figures to read: Tab goes round the wizard without stopping on them.
  void tabPassesTheCountsBy() {
    WizardUnderTest t;
    QVERIFY(QTest::qWaitForWindowActive(&t.sheet));
    t.Click(QStringLiteral("beta"));
    const QWidget* counts[] = {t.page().linesBox(), t.page().wordsBox(), t.page().charactersBox()};
    QList<QWidget*> stops;
    for (int i = 0; i < 12; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      stops << QApplication::focusWidget();
    }
    for (const QWidget* count : counts) {
      QVERIFY2(!stops.contains(count), qPrintable(count->accessibleName()));
    }
    QVERIFY(stops.contains(t.page().exerciseList()));
    QVERIFY(stops.contains(t.page().layoutBox()));
    QVERIFY(stops.contains(t.start()));
  }

  // `pellimore FILE` far down a long list: the wizard opens with it selected and in view.
  void exerciseNamedOnTheCommandLineIsScrolledIntoView() {
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i) {
      WriteFile(dir.filePath(QStringLiteral("%1 Drill.txt").arg(i, 2, 10, QLatin1Char('0'))),
                "x\n=\nab\n");
    }
    pellimore::Session session;
    session.SetExercisesFolder(dir.path().toStdString());
    session.layouts().Load(std::string(PELLIMORE_SOURCE_DIR) + "/data/fingers.txt");
    QVERIFY(session.OfferFromCommandLine(dir.filePath(QStringLiteral("35 Drill.txt")).toStdString(),
                                         std::nullopt));
    CTypeSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QListWidget* list = sheet.page()->exerciseList();
    QListWidgetItem* item = list->item(35);
    QVERIFY(item->isSelected());
    QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(item)),
             qPrintable(QStringLiteral("%1 in %2")
                            .arg(list->visualItemRect(item).y())
                            .arg(list->viewport()->height())));
  }

  // From the history: the exercises done carry a tick and their best speed, and the wizard
  // opens at the exercise after the one ended last, so the course goes on.
  void exercisesDoneAreMarkedAndTheNextIsSelected() {
    ExerciseFolder folder;
    const QString history = folder.filePath("history.sqlite");
    {
      pellimore::SqliteHistory store;
      QVERIFY(store.Open(history.toStdString()).ok());
      for (const auto& [name, speed] :
           {std::pair{"beta", 31.6}, std::pair{"Alpha", 25.0}, std::pair{"beta", 22.0}}) {
        pellimore::HistoryEntry entry;
        entry.exerciseName = name;
        entry.textHash = std::string("hash-") + name;
        entry.figures.wordsPerMinute = speed;
        QVERIFY(store.Add(entry, pellimore::CKeyStatistics()).ok());
      }
    }
    pellimore::Session session;
    WizardUnderTest::Prepare(session, folder);
    session.SetHistoryPath(history.toStdString());
    CTypeSheet sheet(session);
    sheet.show();
    QListWidget* list = sheet.page()->exerciseList();
    QCOMPARE(list->item(0)->text(), QStringLiteral("Alpha \u2014 best 25 wpm"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("beta \u2014 best 32 wpm"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("gamma"));
    QVERIFY(!list->item(0)->icon().isNull());
    QVERIFY(list->item(2)->icon().isNull());
    // beta was ended last: gamma comes next, selected with Start offered.
    QCOMPARE(session.choice()->selected(), 2);
    QVERIFY(list->item(2)->isSelected());
    QVERIFY(sheet.button(QWizard::FinishButton)->isVisible());
  }

  void doubleClickOnlySelects() {
    WizardUnderTest t;
    QListWidget* list = t.page().exerciseList();
    // The wizard must still be open afterwards: a double click selects the row but does not stand
    // in for Start.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(0)).center());
    QVERIFY(t.sheet.isVisible());
    QCOMPARE(t.selectedName(), std::string("Alpha"));
    QVERIFY(t.start()->isVisible());
  }

  void selectionCannotBeTakenAway() {
    // Control+click would leave "Start" offered with no entry chosen; a list box keeps its
    // one selection.
    WizardUnderTest t;
    t.Click(QStringLiteral("beta"));
    QListWidget* list = t.page().exerciseList();
    // Row 1 is beta, the row just selected, so this is the click that could toggle it off.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().front()->text(), QStringLiteral("beta"));
    QCOMPARE(t.selectedPath(), t.folder.filePath("beta.txt").toStdString());
  }

  void exerciseThatCanNoLongerBeReadSaysWhyAndOffersNoStart() {
    WizardUnderTest t;
    QVERIFY(QFile::remove(t.folder.filePath("beta.txt")));
    t.Click(QStringLiteral("beta"));
    QVERIFY2(t.page().descriptionBox()->toPlainText().contains(QStringLiteral("No such file")),
             qPrintable(t.page().descriptionBox()->toPlainText()));
    QVERIFY(t.page()
                .exerciseList()
                ->currentItem()
                ->data(Qt::AccessibleDescriptionRole)
                .toString()
                .contains(QStringLiteral("No such file")));
    QVERIFY(!t.start()->isEnabled());
    // A readable one chosen after it brings "Start" back.
    t.Click(QStringLiteral("Alpha"));
    QVERIFY(t.start()->isEnabled());
  }

  // A file the exercise's reader would refuse cannot be started either: the description
  // says why under what was read.
  void exerciseWithNothingToTypeSaysWhyAndOffersNoStart() {
    const struct {
      const char* bytes;
      const char* why;
    } kFiles[] = {{"Only separator\n=====\n", "nothing to type"},
                  {"Describe a = b here.\ntext line one\n", "no separator line"}};
    for (const auto& file : kFiles) {
      WizardUnderTest t;
      WriteFile(t.folder.filePath("beta.txt"), file.bytes);
      t.Click(QStringLiteral("beta"));
      const QString shown = t.page().descriptionBox()->toPlainText();
      QVERIFY2(shown.contains(QString::fromLatin1(file.why)), qPrintable(shown));
      QVERIFY(!t.start()->isEnabled());
    }
  }

  void emptyFolderOffersOnlyCancel() {
    QTemporaryDir empty;
    pellimore::Session session;
    // This folder does not exist inside the empty one: a missing folder must act like one without
    // exercises.
    session.SetExercisesFolder(empty.path().toStdString() + "/exercises");
    CTypeSheet sheet(session);
    sheet.show();
    QCOMPARE(sheet.page()->exerciseList()->count(), 0);
    QVERIFY(!sheet.button(QWizard::FinishButton)->isVisible());
    QTest::mouseClick(sheet.button(QWizard::CancelButton), Qt::LeftButton);
    QCOMPARE(sheet.result(), static_cast<int>(QDialog::Rejected));
  }

  void downMovesOnFromTheFirstExercise() {
    WizardUnderTest t;
    QListWidget* list = t.page().exerciseList();
    list->setFocus();
    QCOMPARE(t.selectedName(), std::string("Alpha"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(t.selectedName(), std::string("beta"));
    QCOMPARE(list->selectedItems().value(0)->text(), QStringLiteral("beta"));
    QVERIFY(t.start()->isVisible());
  }

  // A layout picked for one exercise is not carried into the next wizard, where Start would
  // otherwise keep it without the typist seeing it.
  void everyWizardOpensAtTheFirstLayout() {
    ExerciseFolder folder;
    pellimore::Session session;
    WizardUnderTest::Prepare(session, folder);
    {
      // The block destroys the first wizard before the second is built, so the session is all they
      // share.
      CTypeSheet first(session);
      first.show();
      // The row comes first, because Start is hidden until an exercise is selected.
      first.page()->exerciseList()->setCurrentRow(1);
      first.page()->layoutBox()->setCurrentIndex(2);
      QTest::mouseClick(first.button(QWizard::FinishButton), Qt::LeftButton);
      QCOMPARE(first.result(), static_cast<int>(QDialog::Accepted));
      QCOMPARE(session.layouts().m_current, 2);
    }
    CTypeSheet second(session);
    second.show();
    QCOMPARE(second.page()->layoutBox()->currentIndex(), 0);
    second.page()->exerciseList()->setCurrentRow(0);
    QTest::mouseClick(second.button(QWizard::FinishButton), Qt::LeftButton);
    QCOMPARE(second.result(), static_cast<int>(QDialog::Accepted));
    // The second Start applies the index 0 its box showed, replacing the 2 that the first one left
    // in the session.
    QCOMPARE(session.layouts().m_current, 0);
    QCOMPARE(session.exerciseName(), std::string("Alpha"));
  }

  // The file went away between its selection and Start: the user is told why and the
  // wizard stays, showing the reason with Start withdrawn.
  void startOnAnExerciseGoneSaysWhyAndStays() {
    WizardUnderTest t;
    std::vector<std::string> messages;
    pellimore::SetMessageBoxHandler(
        [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
    t.Click(QStringLiteral("beta"));
    QVERIFY(QFile::remove(t.folder.filePath("beta.txt")));
    QTest::mouseClick(t.start(), Qt::LeftButton);
    pellimore::SetMessageBoxHandler({});
    QVERIFY(t.sheet.isVisible());
    QCOMPARE(messages.size(), size_t{1});
    QVERIFY2(messages[0].starts_with("The exercise could not be read: "), messages[0].c_str());
    QVERIFY2(t.page().descriptionBox()->toPlainText().contains(QStringLiteral("No such file")),
             qPrintable(t.page().descriptionBox()->toPlainText()));
    QVERIFY(t.page()
                .exerciseList()
                ->currentItem()
                ->data(Qt::AccessibleDescriptionRole)
                .toString()
                .contains(QStringLiteral("No such file")));
    QVERIFY(!t.start()->isVisible());
    QCOMPARE(t.session.exerciseName(), std::string());
  }

  void layoutTakesEffectOnlyWithStart_data() {
    QTest::addColumn<bool>("pressStart");
    QTest::addColumn<QString>("typedText");
    QTest::addColumn<int>("expectedLayout");
    QTest::newRow("third layout picked, Start") << true << QString() << 2;
    QTest::newRow("third layout picked, Cancel") << false << QString() << 1;
    // Letters at the box only look for a layout by its name; "US QWERTYxyz" picks US QWERTY.
    QTest::newRow("name typed at the box, Start") << true << QStringLiteral("US QWERTYxyz") << -2;
  }

  void layoutTakesEffectOnlyWithStart() {
    QFETCH(bool, pressStart);
    QFETCH(QString, typedText);
    QFETCH(int, expectedLayout);
    WizardUnderTest t;
    t.session.layouts().Select(1);  // in use before the wizard
    t.Click(QStringLiteral("beta"));
    QComboBox* layouts = t.page().layoutBox();
    layouts->setCurrentIndex(2);
    if (!typedText.isEmpty()) {
      layouts->setFocus();
      QTest::keyClicks(layouts, typedText);
      QVERIFY(layouts->findText(layouts->currentText(), Qt::MatchExactly) >= 0);
      if (expectedLayout == -2) {
        expectedLayout = layouts->findText(QStringLiteral("US QWERTY"), Qt::MatchExactly);
        QVERIFY(expectedLayout >= 0);
        QCOMPARE(layouts->currentIndex(), expectedLayout);
      }
    }
    QCOMPARE(t.session.layouts().m_current, 1);
    QTest::mouseClick(pressStart ? t.start() : t.cancel(), Qt::LeftButton);
    QCOMPARE(t.sheet.result(),
             static_cast<int>(pressStart ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(t.session.layouts().m_current, expectedLayout);
    // Only Start names the exercise: after Cancel the report goes on naming the one in use.
    QCOMPARE(t.session.exerciseName(), std::string(pressStart ? "beta" : ""));
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TypeSheetTest)
#include "TypeSheetTest.moc"

// The window walked in the test language en@pseudo, where every text that goes through the
// catalogue shows bracketed ("[Štáŕţ ~~]"): whatever a user reads there (a label, a button, a
// menu action, a tooltip, a dock's title) or a screen reader says (an accessible name or
// description) holds no English word outside the brackets, only the data it names (the
// exercises, the layouts, the learner) and the words that come from Qt itself.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <string>

#include "gui/app/PellimoreApp.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/KeyboardGuide.h"
#include "gui/typing/MainFrame.h"
#include "gui/typing/PellimoreView.h"
#include "gui/widgets/AboutBox.h"
#include "gui/widgets/Translation.h"
#include "gui/wizard/SourceChoosePage.h"
#include "gui/wizard/TypeSheet.h"
#include "history/SqliteHistory.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "platform/Paths.h"
#include "session/Session.h"
#include "tests/support/Translation.h"

namespace {

// One text found on a window, and where.
struct Shown {
  QString where;
  QString text;
};

// A widget of Qt's own making whose words come from Qt's translations, which have no test
// language: the wizard's Back, Next and Help, and a dock's float and close buttons.
bool QtsOwn(const QWidget& widget) {
  if (const auto* wizard = qobject_cast<const QWizard*>(widget.window())) {
    for (const QWizard::WizardButton which :
         {QWizard::BackButton, QWizard::NextButton, QWizard::HelpButton, QWizard::CommitButton}) {
      if (wizard->button(which) == &widget) {
        return true;
      }
    }
  }
  return QByteArray(widget.metaObject()->className()).startsWith("QDockWidgetTitle");
}

QString Describe(const QWidget& widget) {
  const QString name = widget.objectName().isEmpty() ? QStringLiteral("-") : widget.objectName();
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget.metaObject()->className()), name);
}

void Add(QList<Shown>& found, const QString& where, const QString& text) {
  if (!text.trimmed().isEmpty()) {
    found.append({where, text});
  }
}

void CollectAction(const QAction& action, const QString& where, QList<Shown>& found) {
  Add(found, where + QStringLiteral(" action text"), action.text());
  Add(found, where + QStringLiteral(" action tooltip"), action.toolTip());
  Add(found, where + QStringLiteral(" action what's this"), action.whatsThis());
  Add(found, where + QStringLiteral(" action status tip"), action.statusTip());
}

// Every text of the window and of the widgets in it, shown or hidden for now.
QList<Shown> Collect(QWidget& window) {
  QList<Shown> found;
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    if (QtsOwn(*widget)) {
      continue;
    }
    const QString where = Describe(*widget);
    if (widget->isWindow() || qobject_cast<QDockWidget*>(widget) != nullptr) {
      Add(found, where + QStringLiteral(" title"), widget->windowTitle());
    }
    Add(found, where + QStringLiteral(" tooltip"), widget->toolTip());
    Add(found, where + QStringLiteral(" what's this"), widget->whatsThis());
    Add(found, where + QStringLiteral(" status tip"), widget->statusTip());
    Add(found, where + QStringLiteral(" accessible description"), widget->accessibleDescription());
    Add(found, where + QStringLiteral(" accessible name"), widget->accessibleName());
    // What a screen reader is told, which a widget's own accessible interface may build
    // (a digit display's "Time 0:07").
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget)) {
      Add(found, where + QStringLiteral(" said name"), face->text(QAccessible::Name));
      Add(found, where + QStringLiteral(" said description"), face->text(QAccessible::Description));
    }
    if (const auto* label = qobject_cast<QLabel*>(widget)) {
      QTextDocument plain;
      plain.setHtml(label->text());
      Add(found, where + QStringLiteral(" text"),
          label->textFormat() == Qt::PlainText ? label->text() : plain.toPlainText());
    }
    if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Add(found, where + QStringLiteral(" text"), button->text());
    }
    if (const auto* group = qobject_cast<QGroupBox*>(widget)) {
      Add(found, where + QStringLiteral(" title"), group->title());
    }
    if (const auto* spin = qobject_cast<QSpinBox*>(widget)) {
      Add(found, where + QStringLiteral(" suffix"), spin->suffix());
      Add(found, where + QStringLiteral(" prefix"), spin->prefix());
    }
    if (const auto* combo = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < combo->count(); ++i) {
        Add(found, where + QStringLiteral(" item"), combo->itemText(i));
      }
    }
    if (const auto* list = qobject_cast<QListWidget*>(widget)) {
      for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        Add(found, where + QStringLiteral(" item"), item->text());
        Add(found, where + QStringLiteral(" item tooltip"), item->toolTip());
        Add(found, where + QStringLiteral(" item description"),
            item->data(Qt::AccessibleDescriptionRole).toString());
      }
    }
    for (const QAction* action : widget->actions()) {
      CollectAction(*action, where, found);
    }
  }
  return found;
}

// What is left of a text once its pseudo-translated parts (bracketed, nested where a
// translated text holds others) and the data it names are taken out: an English word left
// is a text that bypassed the catalogue.
QString Untranslated(QString text, const QStringList& data) {
  // The longest first, so that a name is not left half taken out by a shorter one in it.
  QStringList names = data;
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& name : names) {
    if (!name.isEmpty()) {
      text.replace(name, QStringLiteral(" "));
    }
  }
  static const QRegularExpression innermost(QStringLiteral("\\[[^\\[\\]]*\\]"));
  for (QString before; before != text;) {
    before = text;
    text.replace(innermost, QStringLiteral(" "));
  }
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QStringList words;
  for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
    words << match.captured();
  }
  return words.join(QLatin1Char(' '));
}

// Fails with every text of the window that shows English outside the brackets.
void VerifyAllTranslated(QWidget& window, const QStringList& data) {
  const QList<Shown> found = Collect(window);
  QVERIFY2(!found.isEmpty(), qPrintable(Describe(window)));
  QStringList plain;
  for (const Shown& shown : found) {
    if (const QString left = Untranslated(shown.text, data); !left.isEmpty()) {
      plain << QStringLiteral("%1: \"%2\" (%3)").arg(shown.where, shown.text, left);
    }
  }
  QVERIFY2(plain.isEmpty(), qPrintable(QStringLiteral("\n") + plain.join(QLatin1Char('\n'))));
}

// The names of the session's data that windows show as they are: the exercises, the
// layouts, the lesson languages, the learners, the program's own name.
QStringList DataNames(pellimore::Session& session) {
  QStringList names{QStringLiteral("Pellimore")};
  for (const std::string& name : session.layouts().Names()) {
    names << QString::fromStdString(pellimore::Cp1252ToUtf8(name));
  }
  if (const pellimore::ChoiceModel* choice = session.choice()) {
    for (const pellimore::ExerciseEntry& entry : choice->entries()) {
      names << QString::fromStdString(entry.name);
    }
    for (const std::string& name : choice->languageNames()) {
      names << QString::fromStdString(pellimore::Cp1252ToUtf8(name));
    }
    for (const std::string& name : choice->profiles()) {
      names << QString::fromStdString(name);
    }
  }
  return names;
}

// A folder of two exercises, one of them done, in a history of the test's own.
struct Exercises {
  Exercises() {
    Write("Alpha", "First exercise\n==\nabc def\n");
    Write("Beta", "Second exercise\n==\nghi jkl\n");
    pellimore::SqliteHistory store;
    const pellimore::Status opened = store.Open(history().toStdString());
    QVERIFY2(opened.ok(), opened.reason().c_str());
    pellimore::HistoryEntry entry;
    entry.exerciseName = "Alpha";
    entry.textHash = "hash-alpha";
    entry.figures.wordsPerMinute = 31.0;
    const pellimore::Status added = store.Add(entry, pellimore::CKeyStatistics());
    QVERIFY2(added.ok(), added.reason().c_str());
  }
  void Write(const char* name, const char* text) {
    QFile file(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QString history() const { return folder.filePath(QStringLiteral("history.sqlite")); }
  void Prepare(pellimore::Session& session) const {
    session.SetExercisesFolder(folder.path().toStdString());
    session.SetHistoryPath(history().toStdString());
    session.layouts().Load(PELLIMORE_SOURCE_DIR "/data/fingers.txt");
    session.keyboards().Load(PELLIMORE_SOURCE_DIR "/data/keyboards.txt");
  }
  QTemporaryDir folder;
};

}  // namespace

class PseudoLanguageTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_home;

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
  }

  // The wizard with an exercise done (its tick and best speed) and one selected (its counts
  // and description, and Start).
  void wizard() {
    const pellimore::test_support::Translated pseudo("C.UTF-8", "en@pseudo");
    InstallTranslators();
    Exercises exercises;
    pellimore::Session session;
    exercises.Prepare(session);
    CTypeSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QListWidget* list = sheet.page()->exerciseList();
    QVERIFY(list->count() >= 2);
    list->setCurrentRow(1);
    QVERIFY(sheet.button(QWizard::FinishButton)->isVisible());
    // The texts a wrong walk would pass over are there to be found.
    QVERIFY(list->item(0)->text().contains(QStringLiteral("31")));
    QVERIFY(!list->item(1)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    QStringList data = DataNames(session);
    data << QStringLiteral("First exercise") << QStringLiteral("Second exercise");
    VerifyAllTranslated(sheet, data);
    sheet.reject();
  }

  // The typing window part way through an exercise: the gauges with their figures, the
  // clock and the error count, the keyboard guide, the actions and the note for the end.
  void typingWindow() {
    const pellimore::test_support::Translated pseudo("C.UTF-8", "en@pseudo");
    InstallTranslators();
    Exercises exercises;
    CPellimoreApp app;
    pellimore::Session& session = app.m_session;
    exercises.Prepare(session);
    pellimore::ManualClock clock(1000, 1797500000);
    CMainFrame frame(session);
    QStringList data;
    frame.SetWizardRunner([&session, &data] {
      pellimore::ChoiceModel& choice = session.BeginChoice();
      choice.Select(1);
      data = DataNames(session);
      return session.StartChosen().ok();
    });
    QVERIFY(frame.OnNewDocument());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    for (const char typed : std::string("ghx")) {
      clock.Advance(400);
      QTest::keyClick(&frame.view(), typed);
    }
    clock.Advance(1000);
    frame.view().OnTimer();
    QApplication::processEvents();
    QVERIFY(frame.gaugeBar().speedFigure() != QStringLiteral("\u2014"));
    VerifyAllTranslated(frame, data);
  }

  // A practice round, whose panel stands above the text, while it runs and at its end with
  // its settings.
  void practicePanel() {
    const pellimore::test_support::Translated pseudo("C.UTF-8", "en@pseudo");
    InstallTranslators();
    Exercises exercises;
    CPellimoreApp app;
    pellimore::Session& session = app.m_session;
    // The files beside the program, its languages among them, that practice draws from.
    const pellimore::Status read = app.ReadStartupFiles(pellimore::ExecutableFolder());
    QVERIFY2(read.ok(), read.reason().c_str());
    session.SetHistoryPath(exercises.history().toStdString());
    session.SetPracticeSeed(7);
    pellimore::ManualClock clock(1000, 1797500000);
    CMainFrame frame(session);
    QStringList data;
    frame.SetWizardRunner([&session, &data] {
      session.BeginChoice();
      data = DataNames(session);
      session.CancelChoice();
      return session.StartPracticeRound().ok();
    });
    frame.SetEndSheetRunner([](const pellimore::CTypingExercise&) {});
    QVERIFY(frame.OnNewDocument());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(session.exerciseKind() == pellimore::ExerciseKind::kPracticeRound);
    // The round is kept in the history under a name of the session's making, which the
    // window's title shows as it shows a file's name.
    data << QString::fromStdString(pellimore::ExerciseTitle(session.exercisePath()));
    QTest::keyClick(&frame.view(), 'x');
    auto* panel = frame.findChild<QWidget*>(QStringLiteral("practicePanel"));
    QVERIFY(panel != nullptr && panel->isVisible());
    // While the round runs the panel says its focus, the next letter and the target.
    auto* info = frame.findChild<QLabel*>(QStringLiteral("practiceInfo"));
    const QString during = info->text();
    QVERIFY(!during.isEmpty());
    VerifyAllTranslated(frame, data);
    // At its end the panel reports the round and offers its settings.
    clock.Advance(500);
    QTest::keyClick(&frame.view(), Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(info->text() != during);
    QVERIFY(frame.findChild<QSpinBox*>(QStringLiteral("targetSpeed"))->isVisible());
    VerifyAllTranslated(frame, data);
  }

  // The About box, which F1 opens over every window.
  void aboutBox() {
    const pellimore::test_support::Translated pseudo("C.UTF-8", "en@pseudo");
    InstallTranslators();
    CAboutBox about;
    about.show();
    VerifyAllTranslated(about, {QStringLiteral("Pellimore")});
  }
};

QTEST_MAIN(PseudoLanguageTest)
#include "PseudoLanguageTest.moc"

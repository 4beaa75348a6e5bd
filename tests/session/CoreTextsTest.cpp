// The core's texts in the reader's language: the session's notes, the lines after practice
// and tests, the courses' lessons, the keyboard's words and key names, and the reasons of
// failures. In English they are the bytes they always were; in German they come from the
// catalogue; in the test language every word of them is bracketed, so that a text that
// bypasses the catalogue shows plain.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "course/CourseGenerator.h"
#include "keyboard/ErrorKeyboard.h"
#include "keyboard/GuideDrawing.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyGuide.h"
#include "keyboard/KeyboardGeometry.h"
#include "language/LanguageData.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "results/MarkedText.h"
#include "session/Announcements.h"
#include "session/ChoiceModel.h"
#include "session/PracticeRun.h"
#include "session/Session.h"
#include "tests/session/ScriptedHost.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Translation.h"

namespace pellimore {
namespace {

using test_support::kGermanLocale;
using test_support::ScratchFolder;
using test_support::ScriptedHost;
using test_support::Translated;

const std::string kDataFolder = PELLIMORE_SOURCE_DIR "/data";

// What is left of a text in the test language once every bracketed run (nested ones
// included) and the values filled in are taken out: a letter left there came from no
// catalogue.
std::string Unbracketed(const std::string& text, const std::vector<std::string>& values) {
  // Only characters at depth 0 are kept, so "[Next [a]]: E" leaves ": E". A ']' with no open
  // bracket is kept as text, while a '[' that is never closed hides everything after it.
  std::string outside;
  int depth = 0;
  for (const char c : text) {
    if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      outside += c;
    }
  }
  for (const std::string& value : values) {
    // The search starts again from the front after each erase, so every occurrence goes, even one
    // formed by the erase itself. An empty value has to be skipped: find would match it at 0
    // forever and the loop would not end.
    for (std::size_t at = outside.find(value); !value.empty() && at != std::string::npos;
         at = outside.find(value)) {
      outside.erase(at, value.size());
    }
  }
  return outside;
}

// The words of a text in the test language that no catalogue made: those outside the
// brackets that are neither a value nor a single key ("q", "a-z").
std::string PlainWords(const std::string& text, const std::vector<std::string>& values = {});

// Compares with the ASCII ranges only, so the result does not depend on the locale in force.
// Digits, punctuation and the bytes of UTF-8 characters beyond ASCII do not count as letters.
bool HasLetter(const std::string& text) {
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      return true;
    }
  }
  return false;
}

std::string PlainWords(const std::string& text, const std::vector<std::string>& values) {
  // The values go first, while the text is whole: one such as "French AZERTY" contains a space and
  // would no longer be found once the text is split into words.
  const std::string outside = Unbracketed(text, values);
  std::string plain;
  std::size_t start = 0;
  while (start < outside.size()) {
    std::size_t end = outside.find(' ', start);
    // The last word has no space after it. Taking the size as its end makes start one past the
    // size below, which ends the loop.
    if (end == std::string::npos) {
      end = outside.size();
    }
    const std::string word = outside.substr(start, end - start);
    // The sizes are in bytes: "q" and "a-z" pass as keys, while "q," has two bytes and a letter
    // and is reported as a word.
    const bool key = word.size() == 1 || (word.size() == 3 && word[1] == '-');
    if (!key && HasLetter(word)) {
      plain += word + " ";
    }
    start = end + 1;
  }
  return plain;
}

// "{ENOENT}" in an expected text stands for the system's reason, in the locale of the run.
std::string WithSystemReasons(std::string text) {
  // Must be called while the Translated of the run is alive, because strerror words its answer in
  // the locale of that moment. Only the first mark is replaced; a text without one comes back
  // unchanged.
  const std::string mark = "{ENOENT}";
  if (const std::size_t at = text.find(mark); at != std::string::npos) {
    text.replace(at, mark.size(), std::strerror(ENOENT));
  }
  return text;
}

// Built on the first call and shared by every later one, so the data files are read once. The
// lambda uses EXPECT because gtest's ASSERT macros return without a value, which a function that
// returns a keyboard cannot do.
const GuideKeyboard& UsKeyboard() {
  static const GuideKeyboard keyboard = [] {
    CKeyboardLayouts layouts;
    EXPECT_TRUE(layouts.Load(kDataFolder + "/fingers.txt"));
    CKeyboardGeometry geometry;
    EXPECT_TRUE(geometry.Load(kDataFolder + "/keyboards.txt"));
    KeyboardLayout us;
    for (const KeyboardLayout& layout : layouts.m_entries) {
      if (layout.m_name == "US QWERTY") {
        us = layout;
      }
    }
    return GuideKeyboard::Build(geometry, us);
  }();
  return keyboard;
}

// A key with nothing but its name and a role, enough for a label made from the name: "LCTL" has to
// come out as "Ctrl" in English and "Strg" in German.
GuideKey KeyNamed(const char* name) {
  GuideKey key;
  key.place.name = name;
  key.role = KeyRole::kOther;
  return key;
}

// The figures carry decimals to show the rounding in the sentence: 41.6 is told as 42, 44.2 as 44
// and 97.4 as 97. Without an earlier speed bestBefore stays unset; with one, only its net speed is
// filled in, as that is the figure the expected sentences quote.
TestOutcome Outcome(bool best, std::optional<double> before) {
  TestOutcome outcome;
  outcome.result = {
      .netWordsPerMinute = 41.6, .rawWordsPerMinute = 44.2, .accuracy = 97.4, .consistency = 81.0};
  outcome.personalBest = best;
  if (before) {
    outcome.bestBefore = TestRecord{.test = "60s-200-en",
                                    .netWordsPerMinute = *before,
                                    .rawWordsPerMinute = 0,
                                    .accuracy = 0,
                                    .consistency = 0};
  }
  return outcome;
}

struct TextCase {
  const char* name;
  // A function and not a finished string: the table is built once, but the text has to be made
  // anew in each language the test switches to.
  std::function<std::string()> text;  // UTF-8
  const char* english;
  const char* german;
  // Taken out before the search for unbracketed letters. A value with letters, such as a path or
  // the A of "Ctrl+A", would fail the test if it were not listed here.
  std::vector<std::string> values;  // what is filled in, not translated
};

// Some rows carry sums of their own. 42.4 words per minute is told as 42, which is 8 short of 50;
// 65 seconds is 1:05; and one byte over 4 MB is told as 5 MB, so that the size never reads the
// same as the limit.
const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {.name = "TimedTestOutcomeWithANewBest",
       .text = [] { return TestOutcomeText(Outcome(true, 38.0)); },
       .english = "Net 42 wpm, raw 44 wpm, 97 % accuracy, 81 % consistency. A new personal best "
                  "(was 38 wpm).",
       .german = "Netto 42 WpM, brutto 44 WpM, 97 % Genauigkeit, 81 % Gleichmäßigkeit. Eine neue "
                 "persönliche Bestleistung (bisher 38 WpM).",
       .values = {"42", "44", "97", "81", "38", " "}},
      {.name = "TimedTestOutcomeBelowTheBest",
       .text = [] { return TestOutcomeText(Outcome(false, 50.0)); },
       .english = "Net 42 wpm, raw 44 wpm, 97 % accuracy, 81 % consistency. Your best: 50 wpm.",
       .german = "Netto 42 WpM, brutto 44 WpM, 97 % Genauigkeit, 81 % Gleichmäßigkeit. Ihre "
                 "Bestleistung: 50 WpM.",
       .values = {"42", "44", "97", "81", "50", " "}},
      {.name = "EndSheetLineShortOfTheBest",
       .text = [] { return VerdictLine(42.4, 96.6, 50.0, true); },
       .english = "42 words per minute, 97 % accurate: 8 short of your best, 50",
       .german = "42 Wörter pro Minute, 97 % genau: 8 unter Ihrem Bestwert von 50",
       .values = {}},
      {.name = "SpokenFigures",
       .text = [] { return AnnounceFigures(65, 3, 42, 96); },
       .english = "Time 1:05, 3 errors, 42 words per minute, 96 percent accurate",
       .german = "Zeit 1:05, 3 Fehler, 42 Wörter pro Minute, 96 Prozent genau",
       .values = {}},
      {.name = "SpokenCapital",
       .text = [] { return Cp1252ToUtf8(SpokenCharacter('E')); },
       .english = "capital E",
       .german = "groß E",
       .values = {}},
      {.name = "SpokenSymbol",
       .text = [] { return Cp1252ToUtf8(SpokenCharacter('?')); },
       .english = "question mark",
       .german = "Fragezeichen",
       .values = {}},
      {.name = "TimedTestLabel",
       .text = [] { return TestKind{.seconds = 60, .text = TestText::kCommon1000}.Label(); },
       .english = "60 s, 1,000 common words",
       .german = "60 s, 1.000 häufige Wörter",
       .values = {}},
      {.name = "ShippedLanguageName",
       .text = [] { return Cp1252ToUtf8(LanguageDisplayName("French")); },
       .english = "French",
       .german = "Französisch",
       .values = {}},
      {.name = "KeyMissedWithWhatWasTyped",
       .text =
           [] {
             // The keyboard's functions give CP1252, whereas the expected texts are UTF-8, so the
             // result is converted before it is compared; the "×" would differ otherwise.
             return Cp1252ToUtf8(TypedInsteadLine(
                 {.ch = 'e', .errors = 3, .strokes = 10, .instead = {{'r', 2}, {'w', 1}}}));
           },
       .english = "e: typed r 2×, w 1×",
       .german = "e: getippt r 2×, w 1×",
       .values = {}},
      {.name = "KeyMissedAlone",
       .text =
           [] {
             // With no record of what was typed instead, the line falls back to the number of
             // errors. The space is given by name, since the character itself could not be seen.
             return Cp1252ToUtf8(
                 TypedInsteadLine({.ch = ' ', .errors = 1, .strokes = 4, .instead = {}}));
           },
       .english = "space: 1 error",
       .german = "Leerzeichen: 1 Fehler",
       .values = {}},
      {.name = "ControlKeyName",
       .text = [] { return Cp1252ToUtf8(TypedName(1)); },
       .english = "Ctrl+A",
       .german = "Strg+A",
       .values = {"A"}},
      {.name = "DeleteKeyName",
       .text = [] { return Cp1252ToUtf8(TypedName(0x7F)); },
       .english = "Del",
       .german = "Entf",
       .values = {}},
      {.name = "KeyboardByTimeCaption",
       .text = [] { return Cp1252ToUtf8(ErrorCaption(ErrorMeasure::kTimePerPress)); },
       .english = "Time per press of each key",
       .german = "Zeit pro Anschlag jeder Taste",
       .values = {}},
      {.name = "KeyCapControl",
       .text = [] { return Cp1252ToUtf8(KeyCapLabel(KeyNamed("LCTL"))); },
       .english = "Ctrl",
       .german = "Strg",
       .values = {}},
      {.name = "KeyCapEnter",
       .text = [] { return Cp1252ToUtf8(KeyCapLabel(KeyNamed("RTRN"))); },
       .english = "Enter",
       .german = "Eingabe",
       .values = {}},
      {.name = "GuideLineForACapital",
       .text =
           [] {
             const GuideKeyboard& keyboard = UsKeyboard();
             return Cp1252ToUtf8(
                 DescribeGuide(keyboard, GuideFor(keyboard, {.any = true, .ch = 'E'})));
           },
       .english = "Next: E, left middle finger, with right Shift",
       .german = "Als Nächstes: E, linker Mittelfinger, mit rechter Umschalttaste",
       .values = {"E"}},
      {.name = "GuideLineForTheSpaceAtALineEnd",
       .text =
           [] {
             // The same key gives a different line at the end of a line, where Enter is accepted
             // as well; only lineEnd tells the two apart.
             const GuideKeyboard& keyboard = UsKeyboard();
             return Cp1252ToUtf8(DescribeGuide(
                 keyboard, GuideFor(keyboard, {.any = true, .ch = ' ', .lineEnd = true})));
           },
       .english = "Next: space at the line end, thumb, or Enter",
       .german = "Als Nächstes: Leerzeichen am Zeilenende, Daumen, oder die Eingabetaste",
       .values = {}},
      {.name = "FileTooLarge",
       .text = [] { return TooLargeReason("a.txt", (std::uint64_t{4} << 20) + 1, 4u << 20); },
       .english = "a.txt is too large (5 MB; at most 4 MB)",
       .german = "a.txt ist zu groß (5 MB; höchstens 4 MB)",
       .values = {"a.txt"}},
      {.name = "FileNotMadeWithItsReason",
       .text =
           [] { return ReplaceFileContents("/nonexistent-pellimore/x.txt", "a").status.reason(); },
       .english = "Cannot create /nonexistent-pellimore/x.txt: {ENOENT}",
       .german = "/nonexistent-pellimore/x.txt kann nicht angelegt werden: {ENOENT}",
       .values = {"/nonexistent-pellimore/x.txt", "{ENOENT}"}},
      {.name = "ExerciseWithoutSeparator",
       .text =
           [] {
             // The folder is declared before the model, so the file is still there when Select
             // reads it and goes only after the model does.
             const ScratchFolder folder;
             folder.Write("Loose.txt", "No separator\nab cd\n");
             ChoiceModel model({folder.path()}, CKeyboardLayouts());
             model.Select(0);
             return model.startRefusal();
           },
       .english = "This exercise cannot be started: it has no separator line (a line that begins "
                  "with \"=\"), so it has no text to type.",
       .german = "Diese Übung kann nicht gestartet werden: Sie hat keine Trennzeile (eine Zeile, "
                 "die mit „=“ beginnt), also keinen Text zum Tippen.",
       .values = {}},
  };
  return cases;
}

// Holds no state; it only ties the test below to the rows of the table.
class CoreTextTest : public ::testing::TestWithParam<TextCase> {};

// Runs each row in three languages. Every Translated has a block of its own, so one has ended
// before the next begins and no two are in force together.
TEST_P(CoreTextTest, EnglishAsEverGermanFromTheCatalogueAndNoPlainWordInTheTestLanguage) {
  const TextCase& c = GetParam();
  {
    SCOPED_TRACE("English in a German locale");
    // The locale is German and only the language is English, so number formats must follow the
    // language: "1,000 common words" here, though the locale would write 1.000.
    const Translated english(kGermanLocale, "en");
    EXPECT_EQ(c.text(), WithSystemReasons(c.english));
  }
  {
    SCOPED_TRACE("German");
    const Translated german(kGermanLocale, "de");
    EXPECT_EQ(c.text(), WithSystemReasons(c.german));
  }
  {
    SCOPED_TRACE("test language");
    const Translated pseudo("C.UTF-8", "en@pseudo");
    std::vector<std::string> values = c.values;
    // The system's reason comes from the C library and not from the catalogue, so it has no
    // brackets. It is asked for after the switch above, to get the wording the text itself will
    // contain.
    values.push_back(std::strerror(ENOENT));
    const std::string text = c.text();
    // Needed beside the letter check, which an empty text would pass as well.
    EXPECT_NE(text.find('['), std::string::npos) << text;
    EXPECT_FALSE(HasLetter(Unbracketed(text, values))) << text;
  }
}

// The row's name becomes part of the test's name, so gtest needs it to be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(CoreTexts, CoreTextTest, ::testing::ValuesIn(TextCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The timed test's name as the history keeps it: the same in every language.
TEST(CoreTextsTest, TimedTestNameStaysEnglish) {
  // Name() is checked here and Label() in the table above: the label changes with the language,
  // the name must not, or results kept under it would no longer be found after a change of
  // language.
  const TestKind kind{.seconds = 30, .text = TestText::kProse};
  for (const char* language : {"en", "de", "en@pseudo"}) {
    SCOPED_TRACE(language);
    const Translated translated(kGermanLocale, language);
    EXPECT_EQ(kind.Name(), "30 s, prose");
  }
}

// A generated lesson is listed and described in the user's language, while its file keeps
// its English name, so that its history holds whatever the language.
TEST(CoreTextsTest, CourseLessonsSpeakTheLanguageAndKeepTheirFileNames) {
  CKeyboardLayouts layouts;
  ASSERT_TRUE(layouts.Load(kDataFolder + "/fingers.txt"));
  CKeyboardGeometry geometry;
  ASSERT_TRUE(geometry.Load(kDataFolder + "/keyboards.txt"));
  std::vector<LanguageData> languages;
  ASSERT_TRUE(ReadLanguageFolder(kDataFolder + "/languages", languages));
  // Points into the vector, which must not be changed from here on.
  const LanguageData* french = nullptr;
  for (const LanguageData& language : languages) {
    if (language.code == "fr") {
      french = &language;
    }
  }
  // An ASSERT, because the lambda below dereferences the pointer.
  ASSERT_NE(french, nullptr);
  KeyboardLayout azerty;
  for (const KeyboardLayout& layout : layouts.m_entries) {
    if (layout.m_name == "French AZERTY") {
      azerty = layout;
    }
  }
  const GuideKeyboard keyboard = GuideKeyboard::Build(geometry, azerty);
  // Generates the whole course again at each call, in the language in force at that moment;
  // keyboard and layout stay the same, so any difference comes from the language alone.
  auto course = [&] { return GenerateCourse(keyboard, azerty, *french); };

  // Called on the spot, so that the English setting ends with the lambda while the course lives on
  // as the measure for the other languages.
  const Course english = [&] {
    const Translated translated(kGermanLocale, "en");
    return course();
  }();
  ASSERT_FALSE(english.lessons.empty());
  const std::string count = std::to_string(english.lessons.size());
  // The number of lessons is taken from the English course, so the shipped data may grow without a
  // change here. In the German row the course's language is translated, but "French AZERTY" is a
  // layout's name and stays as it is.
  const struct {
    const char* language;
    const char* firstTitle;
    std::string firstIntro;  // the start of the description
  } cases[] = {
      {"en", "Home keys: q s d f j k l m",
       "Lesson 1 of " + count + " of the French AZERTY course in French: the home keys."},
      {"de", "Grundtasten: q s d f j k l m",
       "Lektion 1 von " + count + " des Kurses French AZERTY auf Französisch: die Grundtasten."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const Translated translated(kGermanLocale, c.language);
    const Course made = course();
    ASSERT_EQ(made.lessons.size(), english.lessons.size());
    EXPECT_EQ(Cp1252ToUtf8(made.lessons[0].title), c.firstTitle);
    // The opening sentence may run over a line end in the description, so the first two lines are
    // joined by a space before the comparison.
    const std::string intro =
        Cp1252ToUtf8(made.lessons[0].description[0] + " " + made.lessons[0].description[1]);
    EXPECT_TRUE(intro.starts_with(c.firstIntro)) << intro;
    // Lessons are numbered from 1 in their file names, hence i + 1. The lines to type must be
    // equal too: only title and description follow the user's language.
    for (std::size_t i = 0; i < made.lessons.size(); ++i) {
      EXPECT_EQ(made.lessons[i].FileName(static_cast<int>(i) + 1),
                english.lessons[i].FileName(static_cast<int>(i) + 1));
      EXPECT_EQ(made.lessons[i].lines, english.lessons[i].lines);
    }
  }

  const Translated pseudo("C.UTF-8", "en@pseudo");
  const Course made = course();
  for (std::size_t i = 0; i < made.lessons.size(); ++i) {
    const CourseLesson& lesson = made.lessons[i];
    SCOPED_TRACE(english.lessons[i].title);
    std::string description;
    // The lines are joined before the check because a bracketed run can open on one line and close
    // on a later one; line by line, its tail would look unbracketed.
    for (const std::string& line : lesson.description) {
      description += line + " ";
    }
    // The keys a lesson names are filled in: single characters, ranges and the layout's name.
    EXPECT_EQ(PlainWords(Cp1252ToUtf8(lesson.title)), "") << Cp1252ToUtf8(lesson.title);
    EXPECT_EQ(PlainWords(Cp1252ToUtf8(description), {"French AZERTY"}), "")
        << Cp1252ToUtf8(description);
  }
}

// A lesson is listed by its German title and typed under its file's English name, which the
// history keeps.
TEST(CoreTextsTest, ALessonListedInGermanIsTypedUnderItsEnglishName) {
  // The folder comes first so that it outlives the two variables that point into it. They are set
  // before the start-up files are read, which keeps the user's own settings and courses out of the
  // test.
  ScratchFolder folder;
  const test_support::ScopedEnv configHome("XDG_CONFIG_HOME", folder.MakeFolder("config"));
  const test_support::ScopedEnv dataHome("XDG_DATA_HOME", folder.MakeFolder("data"));
  const Translated translated(kGermanLocale, "de");
  Session session;
  ASSERT_TRUE(session.ReadStartupFiles(ExecutableFolder()));
  ChoiceModel& choice = session.BeginChoice();
  // Makes sure that the index used next exists: the generated entries come first in the list, so
  // the first lesson stands at generatedEntries().
  ASSERT_GT(choice.courseLessons(), 0);
  const ExerciseEntry& first =
      choice.entries()[static_cast<std::size_t>(choice.generatedEntries())];
  EXPECT_EQ(first.name, "01 Grundtasten: a s d f j k l ;");
  EXPECT_EQ(PathFindFileName(first.path), "01 Home keys: a s d f j k l ;.txt");
  choice.Select(choice.generatedEntries());
  ASSERT_TRUE(session.StartChosen());
  // The name comes from the file and not from the list, which shows "01 Grundtasten" for the same
  // lesson.
  EXPECT_EQ(session.exerciseName(), "01 Home keys: a s d f j k l ;");
}

// The notes after the end sheet's actions name the file written, in the user's language.
TEST(CoreTextsTest, SessionNotesNameTheFileInTheLanguage) {
  ScratchFolder folder;
  folder.Write("Drill.txt", "Drill\n=\nab cd\n");
  ManualClock clock{1000, 1797500000};
  const struct {
    const char* language;
    const char* note;  // %s: the report's path
  } cases[] = {
      {"en", "Report saved as %s and opened in your viewer."},
      {"de", "Bericht als %s gespeichert und in Ihrem Betrachter geöffnet."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const Translated translated(kGermanLocale, c.language);
    Session session;
    session.SetUserName("Ada");
    // Turned off before the exercise is loaded and ended, since this test does not redirect the
    // config and data folders as the one above does.
    session.settings().history = false;
    ASSERT_TRUE(session.LoadExercise(folder.File("Drill.txt")));
    // Five keys against "ab cd", with an x where the space belongs, so the report has an error to
    // tell of. The clock moves on 200 before each key.
    for (char key : std::string("abxcd")) {
      clock.Advance(200);
      session.exercise().ProcessChar(key);
    }
    session.ExerciseEnded();
    ScriptedHost host;
    // Each language gets a file name of its own, so a report left by the row before cannot be
    // taken for this one's.
    const std::string path = folder.File(std::string("report-") + c.language + ".html");
    host.paths = {path};
    const ActionOutcome outcome = session.MakeReport(host);
    ASSERT_TRUE(outcome.written) << outcome.note;
    // FillIn puts the path in place of %s, so the whole note is compared and not just its
    // beginning.
    EXPECT_EQ(outcome.note, FillIn(c.note, {path}));
  }
  // A new session without a user name or typed keys is enough here, as only the wording of the
  // note is looked at. The path is passed as a value because its letters stand outside the
  // brackets.
  const Translated pseudo("C.UTF-8", "en@pseudo");
  Session session;
  session.settings().history = false;
  ASSERT_TRUE(session.LoadExercise(folder.File("Drill.txt")));
  session.ExerciseEnded();
  ScriptedHost host;
  const std::string path = folder.File("report-pseudo.html");
  host.paths = {path};
  const ActionOutcome outcome = session.MakeReport(host);
  EXPECT_FALSE(HasLetter(Unbracketed(outcome.note, {path}))) << outcome.note;
}

}  // namespace
}  // namespace pellimore

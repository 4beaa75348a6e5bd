// The course built for every shipped layout in its language, and for a layout a user adds
// (Workman, which Pellimore does not ship): each lesson typed as a person types it ends
// without an error, uses only keys taught in it or before (as the layout makes each
// character, not as the lesson says), keeps to the line and length rules, says what it
// teaches, and holds the language's words.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "course/CourseGenerator.h"
#include "exercise/TypingExercise.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyGuide.h"
#include "keyboard/KeyboardGeometry.h"
#include "language/LanguageData.h"
#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "tests/data/ShippedFiles.h"
#include "tests/data/Spelling.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::kDataFolder;
using test_support::kLanguagesFolder;
using test_support::Paragraph;

const std::string kWorkmanFolder = PELLIMORE_SOURCE_DIR "/tests/data/fixtures/workman";

// At least this share of the words of a lesson's word and phrase lines are in the
// dictionary of its language.
constexpr double kLeastDictionaryShare = 0.95;

struct LayoutCase {
  const char* layout;
  const char* folder;  // where its fingers.txt and keyboards.txt are
  const char* language;
  const char* home;  // the keys its fingers rest on, as its fingers.txt says
};

const LayoutCase kLayouts[] = {
    {"US QWERTY", nullptr, "en-US", "asdfjkl;"},
    {"UK QWERTY", nullptr, "en-GB", "asdfjkl;"},
    {"US Dvorak", nullptr, "en-US", "aoeuhtns"},
    {"Colemak", nullptr, "en-US", "arstneio"},
    {"French AZERTY", nullptr, "fr", "qsdfjklm"},
    {"German QWERTZ", nullptr, "de", "asdfjkl\xF6"},
    {"Spanish QWERTY", nullptr, "es", "asdfjkl\xF1"},
    {"Workman", PELLIMORE_SOURCE_DIR "/tests/data/fixtures/workman", "en-US", "ashtneoi"},
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.layout;
}

const LanguageData& Language(const std::string& code) {
  static const std::map<std::string, LanguageData> languages = [] {
    std::vector<LanguageData> read;
    EXPECT_TRUE(ReadLanguageFolder(kLanguagesFolder, read));
    std::map<std::string, LanguageData> byCode;
    for (LanguageData& language : read) {
      byCode.emplace(language.code, std::move(language));
    }
    return byCode;
  }();
  static const LanguageData none;
  const auto found = languages.find(code);
  return found != languages.end() ? found->second : none;
}

// The layout, its keyboard and its course, made once for all the tests of a layout.
struct Built {
  KeyboardLayout fingers;
  GuideKeyboard keyboard;
  Course course;
};

const Built& Build(const LayoutCase& c) {
  static std::map<std::string, Built> built;
  const auto found = built.find(c.layout);
  if (found != built.end()) {
    return found->second;
  }
  const std::string folder = c.folder != nullptr ? c.folder : kDataFolder;
  CKeyboardLayouts layouts;
  EXPECT_TRUE(layouts.Load(folder + "/fingers.txt"));
  CKeyboardGeometry geometry;
  EXPECT_TRUE(geometry.Load(folder + "/keyboards.txt"));
  Built made;
  for (const KeyboardLayout& layout : layouts.m_entries) {
    if (layout.m_name == c.layout) {
      made.fingers = layout;
    }
  }
  EXPECT_EQ(made.fingers.m_name, c.layout);
  made.keyboard = GuideKeyboard::Build(geometry, made.fingers);
  EXPECT_TRUE(made.keyboard.HasKeys());
  made.course = GenerateCourse(made.keyboard, made.fingers, Language(c.language));
  return built.emplace(c.layout, std::move(made)).first->second;
}

// The keys of the board that make `ch`: the key itself, the Shift and AltGr held for it,
// and a dead key struck first with its own Shift and AltGr.
std::set<int> KeysOf(const GuideKeyboard& keyboard, unsigned char ch) {
  const CharacterStrokes strokes = keyboard.StrokesFor(ch);
  std::set<int> keys;
  if (!strokes.made) {
    return keys;
  }
  for (const KeyStroke& stroke : {strokes.dead, strokes.stroke}) {
    for (const int key : {stroke.key, stroke.shift, stroke.altGr}) {
      if (key >= 0) {
        keys.insert(key);
      }
    }
  }
  return keys;
}

std::set<unsigned char> CharsOf(const CourseLesson& lesson) {
  std::set<unsigned char> used;
  for (const std::string& line : lesson.lines) {
    used.insert(line.begin(), line.end());
  }
  return used;
}

std::string Shown(const std::set<unsigned char>& chars) {
  std::string shown;
  for (const unsigned char ch : chars) {
    shown += Cp1252ToUtf8(std::string(1, static_cast<char>(ch))) + " ";
  }
  return shown;
}

class GeneratedCourse : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GeneratedCourse, IsInTheLanguageOfItsLayout) {
  EXPECT_EQ(DefaultLanguageCode(GetParam().layout), GetParam().language);
  EXPECT_EQ(Build(GetParam()).course.languageCode, GetParam().language);
}

TEST_P(GeneratedCourse, FirstLessonUsesExactlyTheHomeKeysAndTheSpaceBar) {
  const Built& built = Build(GetParam());
  ASSERT_FALSE(built.course.lessons.empty());
  const std::string home = GetParam().home;
  std::set<unsigned char> expected(home.begin(), home.end());
  EXPECT_EQ(Shown(std::set<unsigned char>(home.begin(), home.end())), Shown([&] {
              const std::vector<unsigned char> fromLayout = HomeCharacters(built.fingers);
              return std::set<unsigned char>(fromLayout.begin(), fromLayout.end());
            }()));
  expected.insert(' ');
  EXPECT_EQ(Shown(CharsOf(built.course.lessons[0])), Shown(expected));
  EXPECT_EQ(built.course.lessons[0].title.substr(0, 11), "Home keys: ");
}

// The keys are read from the layout: every character of a lesson is made with keys that
// the characters of that lesson's and the earlier lessons' "new" lists need, and a lesson
// after the first brings at most three keys not used before.
TEST_P(GeneratedCourse, EveryLessonUsesOnlyKeysTaughtInItOrBefore) {
  const Built& built = Build(GetParam());
  std::set<int> taught = KeysOf(built.keyboard, ' ');
  std::set<unsigned char> taughtChars = {' '};
  for (std::size_t i = 0; i < built.course.lessons.size(); ++i) {
    const CourseLesson& lesson = built.course.lessons[i];
    SCOPED_TRACE(Cp1252ToUtf8(lesson.FileName(static_cast<int>(i) + 1)));
    std::set<int> added;
    for (const unsigned char ch : lesson.newChars) {
      const std::set<int> keys = KeysOf(built.keyboard, ch);
      EXPECT_FALSE(keys.empty()) << "the layout does not make " << ch;
      for (const int key : keys) {
        if (taught.count(key) == 0) {
          added.insert(key);
        }
      }
      EXPECT_TRUE(taughtChars.insert(ch).second) << "taught twice: " << ch;
    }
    if (i > 0) {
      EXPECT_LE(added.size(), kMostNewCharacters);
    }
    taught.insert(added.begin(), added.end());
    for (const unsigned char ch : CharsOf(lesson)) {
      const std::set<int> keys = KeysOf(built.keyboard, ch);
      EXPECT_FALSE(keys.empty()) << Shown({ch}) << "is made by no key";
      for (const int key : keys) {
        EXPECT_EQ(taught.count(key), 1u)
            << Shown({ch}) << "needs " << built.keyboard.m_keys[key].place.name
            << ", which no lesson so far has taught";
      }
    }
    // A lesson after the first brings a few characters, or the capitals of one Shift.
    if (i > 0 && lesson.title.rfind("Capitals", 0) != 0) {
      EXPECT_LE(lesson.newChars.size(), kMostNewCharacters);
    }
  }
}

TEST_P(GeneratedCourse, LinesAndLengthsKeepTheExerciseRules) {
  const Built& built = Build(GetParam());
  ASSERT_GE(built.course.lessons.size(), 20u);
  for (std::size_t i = 0; i < built.course.lessons.size(); ++i) {
    const CourseLesson& lesson = built.course.lessons[i];
    SCOPED_TRACE(Cp1252ToUtf8(lesson.FileName(static_cast<int>(i) + 1)));
    EXPECT_GE(lesson.TextLength(), kLeastLessonCharacters);
    EXPECT_LE(lesson.TextLength(), kMostLessonCharacters);
    ASSERT_FALSE(lesson.lines.empty());
    for (std::size_t l = 0; l < lesson.lines.size(); ++l) {
      const std::string& line = lesson.lines[l];
      const bool last = l + 1 == lesson.lines.size();
      EXPECT_LE(line.size(), kCourseLineLength) << line;
      ASSERT_GE(line.size(), 2u);
      EXPECT_NE(line.front(), ' ') << line;
      EXPECT_EQ(line.find("  "), std::string::npos) << line;
      EXPECT_EQ(line.back() == ' ', !last) << "[" << line << "]";
    }
    // No word, phrase or drill twice in a row, over line ends too.
    std::istringstream items(Cp1252ToUtf8([&] {
      std::string all;
      for (const std::string& line : lesson.lines) {
        all += line + " ";
      }
      return all;
    }()));
    std::string before;
    for (std::string item; items >> item; before = item) {
      EXPECT_NE(item, before);
    }
  }
}

// The description is that of a drill: what the lesson teaches, "New keys:" and "Keys
// used:" listing exactly the characters its text uses, and no '=' (which would end it).
TEST_P(GeneratedCourse, DescriptionsSayWhatEachLessonTeachesAndUses) {
  const Built& built = Build(GetParam());
  for (std::size_t i = 0; i < built.course.lessons.size(); ++i) {
    const CourseLesson& lesson = built.course.lessons[i];
    SCOPED_TRACE(Cp1252ToUtf8(lesson.FileName(static_cast<int>(i) + 1)));
    for (const std::string& line : lesson.description) {
      EXPECT_EQ(line.find('='), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(Paragraph(lesson.description, "New keys:").empty());
    std::set<unsigned char> listed;
    std::istringstream tokens(Paragraph(lesson.description, "Keys used:"));
    for (std::string token; tokens >> token;) {
      if (token.size() == 2 && token[1] == '.') {
        token.pop_back();  // the full stop after the last key
      }
      if (token.size() == 1) {
        listed.insert(static_cast<unsigned char>(token[0]));
      } else if (token == "a-z" || token == "A-Z" || token == "0-9") {
        for (char ch = token[0]; ch <= token[2]; ++ch) {
          listed.insert(static_cast<unsigned char>(ch));
        }
      } else if (token == "bar.") {
        listed.insert(' ');
      } else if (token == "equals") {
        listed.insert('=');
      }
    }
    EXPECT_EQ(Shown(listed), Shown(CharsOf(lesson)));
    // Each new character is named with the finger that strikes it.
    if (lesson.title.rfind("Letters", 0) == 0 || lesson.title.rfind("Digits", 0) == 0) {
      std::string text;
      for (const std::string& line : lesson.description) {
        text += line + " ";
      }
      for (const unsigned char ch : lesson.newChars) {
        const int finger = built.keyboard.FingerOf(ch);
        ASSERT_GE(finger, 0);
        EXPECT_NE(text.find(std::string(kFingerNames[finger]) + " finger strikes " +
                            std::string(1, static_cast<char>(ch))),
                  std::string::npos)
            << text;
      }
    }
  }
}

// What a typist sees and types of a line: its text without the joining space.
std::string Visible(const std::string& line) {
  return line.back() == ' ' ? line.substr(0, line.size() - 1) : line;
}

TEST_P(GeneratedCourse, EveryLessonTypedAsAPersonTypesItEndsWithoutAnError) {
  const Built& built = Build(GetParam());
  test_support::ScratchFolder folder;
  for (std::size_t i = 0; i < built.course.lessons.size(); ++i) {
    const CourseLesson& lesson = built.course.lessons[i];
    SCOPED_TRACE(Cp1252ToUtf8(lesson.FileName(static_cast<int>(i) + 1)));
    const std::string file = lesson.FileText();
    for (const int lineEnd : {kSpace, kEnter}) {
      SCOPED_TRACE(lineEnd == kSpace ? "space bar at each line end" : "Enter at each line end");
      MemorySource source("lesson.txt", file);
      ManualClock clock;
      CTypingExercise exercise;
      ASSERT_TRUE(exercise.LoadExercise(source));
      int keys = 0;
      for (std::size_t l = 0; l < lesson.lines.size(); ++l) {
        if (l > 0) {
          clock.Advance(200);
          exercise.ProcessChar(lineEnd);
          ++keys;
        }
        for (const char ch : Visible(lesson.lines[l])) {
          ASSERT_FALSE(exercise.finished()) << "ended before key " << keys + 1;
          clock.Advance(200);
          exercise.ProcessChar(static_cast<unsigned char>(ch));
          ++keys;
        }
      }
      EXPECT_TRUE(exercise.finished());
      EXPECT_EQ(exercise.keyStats().m_errorCount, 0);
      EXPECT_EQ(keys, static_cast<int>(lesson.TextLength()));
    }
  }
}

// The words of a line: runs of letters, an apostrophe inside a word kept with it.
std::vector<std::string> WordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line + ' ') {
    if (IsWordChar(static_cast<unsigned char>(c)) && !(c == '\'' && word.empty())) {
      word += c;
    } else if (!word.empty()) {
      while (!word.empty() && word.back() == '\'') {
        word.pop_back();
      }
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
    }
  }
  return words;
}

TEST_P(GeneratedCourse, AtLeastNinetyFivePercentOfEachLessonsWordsAreInTheDictionary) {
  const Built& built = Build(GetParam());
  std::vector<std::vector<std::string>> perLesson;
  std::vector<std::string> all;
  for (const CourseLesson& lesson : built.course.lessons) {
    std::vector<std::string> words;
    for (std::size_t l = lesson.drillLines; l < lesson.lines.size(); ++l) {
      for (const std::string& word : WordsOf(lesson.lines[l])) {
        words.push_back(word);
      }
    }
    all.insert(all.end(), words.begin(), words.end());
    perLesson.push_back(std::move(words));
  }
  const std::set<std::string> wrong =
      test_support::Misspelled(test_support::HunspellDictionary(GetParam().language), all);
  std::size_t withWords = 0;
  for (std::size_t i = 0; i < perLesson.size(); ++i) {
    SCOPED_TRACE(Cp1252ToUtf8(built.course.lessons[i].FileName(static_cast<int>(i) + 1)));
    const std::vector<std::string>& words = perLesson[i];
    if (words.empty()) {
      continue;
    }
    ++withWords;
    const auto misspelled = static_cast<std::size_t>(std::count_if(
        words.begin(), words.end(), [&](const std::string& w) { return wrong.count(w) != 0; }));
    EXPECT_GE(static_cast<double>(words.size() - misspelled),
              kLeastDictionaryShare * static_cast<double>(words.size()))
        << misspelled << " of " << words.size();
  }
  // Only a first lesson without a vowel among its keys (French AZERTY) may lack words.
  EXPECT_GE(withWords + 1, perLesson.size());
}

TEST_P(GeneratedCourse, IsTheSameBytesEveryTime) {
  const Built& built = Build(GetParam());
  const Course again = GenerateCourse(built.keyboard, built.fingers, Language(GetParam().language));
  ASSERT_EQ(again.lessons.size(), built.course.lessons.size());
  for (std::size_t i = 0; i < again.lessons.size(); ++i) {
    EXPECT_EQ(again.lessons[i].FileText(), built.course.lessons[i].FileText());
    EXPECT_EQ(again.lessons[i].FileName(static_cast<int>(i) + 1),
              built.course.lessons[i].FileName(static_cast<int>(i) + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GeneratedCourse, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return test_support::Identifier(info.param.layout);
                         });

}  // namespace
}  // namespace pellimore

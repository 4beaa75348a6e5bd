// The course in the wizard's model: the picked layout's lessons come first, in the language
// that follows the layout or the one chosen for it, as exercise files like any other; a
// layout the user adds gets its course with nothing more to do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "choice/ExerciseLibrary.h"
#include "keyboard/KeyboardGeometry.h"
#include "language/LanguageData.h"
#include "platform/Paths.h"
#include "session/ChoiceModel.h"
#include "session/CourseLessons.h"
#include "session/Session.h"
#include "settings/KeyboardLayouts.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

const std::string kData = PELLIMORE_SOURCE_DIR "/data";
const std::string kWorkman = PELLIMORE_SOURCE_DIR "/tests/data/fixtures/workman";

const std::vector<LanguageData>& ShippedLanguages() {
  static const std::vector<LanguageData> languages = [] {
    std::vector<LanguageData> read;
    EXPECT_TRUE(ReadLanguageFolder(kData + "/languages", read));
    return read;
  }();
  return languages;
}

class CourseChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(layouts_.Load(kData + "/fingers.txt"));
    ASSERT_TRUE(geometry_.Load(kData + "/keyboards.txt"));
    folder_.MakeFolder("texts");
    folder_.Write("texts/Prose.txt", "A story\n=\nOnce upon a time\n");
    lessons_.SetLanguages(ShippedLanguages());
    lessons_.SetFolders(folder_.File("courses"), folder_.File("config/course-languages.txt"));
  }

  ChoiceModel Open() {
    return ChoiceModel({folder_.File("texts")}, layouts_, &lessons_, &geometry_);
  }

  int LayoutNamed(const std::string& name) const {
    const std::vector<std::string> names = layouts_.Names();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }

  static std::string LanguageName(const ChoiceModel& model) {
    return model.language() >= 0 ? model.languageNames()[model.language()] : "(none)";
  }

  ScratchFolder folder_;
  CKeyboardLayouts layouts_;
  CKeyboardGeometry geometry_;
  CourseLessons lessons_;
};

TEST_F(CourseChoiceTest, ListsTheFirstLayoutsCourseThenTheTexts) {
  const ChoiceModel model = Open();
  ASSERT_GE(model.courseLessons(), 20);
  ASSERT_EQ(model.entries().size(), static_cast<std::size_t>(model.courseLessons()) + 1);
  EXPECT_EQ(model.entries().front().name, "01 Home keys: a s d f j k l ;");
  EXPECT_EQ(model.entries().back().name, "Prose");
  EXPECT_EQ(LanguageName(model), "English (American)");
  // A lesson is a file like any other exercise.
  const ExerciseInfo info = ReadExerciseInfo(model.entries().front().path);
  EXPECT_TRUE(info.status.ok());
  EXPECT_NE(info.description.find("New keys: a s d f j k l ; and the space bar"),
            std::string::npos);
  EXPECT_GE(info.characters, 600);
}

TEST_F(CourseChoiceTest, TheLanguageFollowsTheLayoutAndTheLessonsChangeWithIt) {
  struct Case {
    const char* layout;
    const char* language;
    const char* first;
  };
  const Case kCases[] = {
      {"French AZERTY", "French", "01 Home keys: q s d f j k l m"},
      {"German QWERTZ", "German", "01 Home keys: a s d f j k l \xC3\xB6"},
      {"Spanish QWERTY", "Spanish", "01 Home keys: a s d f j k l \xC3\xB1"},
      {"UK QWERTY", "English (British)", "01 Home keys: a s d f j k l ;"},
      {"US Dvorak", "English (American)", "01 Home keys: a o e u h t n s"},
      {"Colemak", "English (American)", "01 Home keys: a r s t n e i o"},
  };
  ChoiceModel model = Open();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.layout);
    model.PickLayout(LayoutNamed(c.layout));
    EXPECT_EQ(LanguageName(model), c.language);
    ASSERT_FALSE(model.entries().empty());
    EXPECT_EQ(model.entries().front().name, c.first);
    EXPECT_EQ(model.entries().back().name, "Prose");
  }
}

TEST_F(CourseChoiceTest, AChosenLanguageIsKeptForItsLayout) {
  {
    ChoiceModel model = Open();
    model.PickLayout(LayoutNamed("French AZERTY"));
    const std::vector<ExerciseEntry> french = model.entries();
    model.PickLanguage(lessons_.FindLanguage("de"));
    EXPECT_EQ(LanguageName(model), "German");
    // The same keys in another language: the same first lesson, other words later on.
    EXPECT_EQ(model.entries().front().name, french.front().name);
    EXPECT_NE(model.entries()[3].path, french[3].path);
    EXPECT_NE(ReadExerciseInfo(model.entries()[3].path).description,
              ReadExerciseInfo(french[3].path).description);
    // Another layout has its own language; coming back finds the one chosen.
    model.PickLayout(LayoutNamed("US QWERTY"));
    EXPECT_EQ(LanguageName(model), "English (American)");
    model.PickLayout(LayoutNamed("French AZERTY"));
    EXPECT_EQ(LanguageName(model), "German");
    // An index outside the table picks nothing.
    model.PickLanguage(99);
    EXPECT_EQ(LanguageName(model), "German");
  }
  // The choice outlasts the program: it is read back from the user's config folder.
  CourseLessons again;
  again.SetLanguages(ShippedLanguages());
  again.SetFolders(folder_.File("courses"), folder_.File("config/course-languages.txt"));
  EXPECT_EQ(again.LanguageFor("French AZERTY"), "de");
  EXPECT_EQ(again.LanguageFor("German QWERTZ"), "de");
  EXPECT_EQ(again.LanguageFor("US QWERTY"), "en-US");
}

TEST_F(CourseChoiceTest, TheSelectionStaysOnItsTextOrLessonNumberWhenTheCourseChanges) {
  ChoiceModel model = Open();
  model.Select(model.courseLessons());
  ASSERT_EQ(model.selectedEntry()->name, "Prose");
  model.PickLayout(LayoutNamed("French AZERTY"));
  ASSERT_NE(model.selectedEntry(), nullptr);
  EXPECT_EQ(model.selectedEntry()->name, "Prose");
  EXPECT_EQ(model.info().description, "A story\n");

  model.Select(1);
  model.PickLayout(LayoutNamed("US Dvorak"));
  ASSERT_NE(model.selectedEntry(), nullptr);
  EXPECT_EQ(model.selected(), 1);
  EXPECT_EQ(model.selectedEntry()->name.substr(0, 11), "02 Letters:");
  EXPECT_NE(model.info().description.find("US Dvorak"), std::string::npos);
}

TEST_F(CourseChoiceTest, ALessonWrittenAsItIsKeepsItsFileAndAnOldOneGoes) {
  const ChoiceModel model = Open();
  const std::string first = model.entries().front().path;
  const std::string folder = PathRemoveFileSpec(first);
  const auto written = std::filesystem::last_write_time(first);
  std::ofstream(PathAppend(folder, "99 Old lesson.txt")) << "Old\n=\nasdf\n";

  CourseLessons fresh;
  fresh.SetLanguages(ShippedLanguages());
  fresh.SetFolders(folder_.File("courses"), folder_.File("config/course-languages.txt"));
  const ChoiceModel again({folder_.File("texts")}, layouts_, &fresh, &geometry_);
  EXPECT_EQ(again.entries().front().path, first);
  EXPECT_EQ(std::filesystem::last_write_time(first), written);
  EXPECT_FALSE(PathExists(PathAppend(folder, "99 Old lesson.txt")));
}

TEST_F(CourseChoiceTest, WithoutAFolderToWriteToOnlyTheTextsAreListed) {
  CourseLessons nowhere;
  nowhere.SetLanguages(ShippedLanguages());
  nowhere.SetFolders(folder_.Write("courses-is-a-file", "x"), "");
  const ChoiceModel model({folder_.File("texts")}, layouts_, &nowhere, &geometry_);
  EXPECT_EQ(model.courseLessons(), 0);
  ASSERT_EQ(model.entries().size(), 1u);
  EXPECT_EQ(model.entries().front().name, "Prose");
}

// A layout the user adds to their own fingers.txt and keyboards.txt (Workman, which
// Pellimore does not ship) gets its course at start-up.
TEST(UserLayoutCourse, AUsersOwnLayoutGetsItsCourse) {
  ScratchFolder folder;
  const std::string config = folder.MakeFolder("config");
  folder.MakeFolder("config/pellimore");
  std::filesystem::copy_file(kWorkman + "/fingers.txt",
                             folder.File("config/pellimore/fingers.txt"));
  std::filesystem::copy_file(kWorkman + "/keyboards.txt",
                             folder.File("config/pellimore/keyboards.txt"));
  const std::string data = folder.MakeFolder("data");
  test_support::ScopedEnv configHome("XDG_CONFIG_HOME", config);
  test_support::ScopedEnv dataHome("XDG_DATA_HOME", data);

  Session session;
  ASSERT_TRUE(session.ReadStartupFiles(ExecutableFolder()));
  ASSERT_EQ(session.layouts().Names(), std::vector<std::string>{"Workman"});
  ChoiceModel& choice = session.BeginChoice();
  ASSERT_GE(choice.courseLessons(), 20);
  // The course follows practice and the timed tests.
  const ExerciseEntry& first =
      choice.entries()[static_cast<std::size_t>(choice.generatedEntries())];
  EXPECT_EQ(first.name, "01 Home keys: a s h t n e o i");
  EXPECT_EQ(first.path.rfind(data, 0), 0u);
  // A lesson starts as any exercise does.
  choice.Select(choice.generatedEntries());
  ASSERT_TRUE(session.StartChosen());
  EXPECT_EQ(session.exerciseName(), "01 Home keys: a s h t n e o i");
}

// The word lists are most of the program's memory: practice builds from the languages the
// courses were read with, not from a second reading of the folder.
TEST(CourseLanguagesTest, PracticeAndTheCoursesHoldOneReadingOfTheLanguages) {
  ScratchFolder folder;
  const test_support::ScopedEnv configHome("XDG_CONFIG_HOME", folder.MakeFolder("config"));
  const test_support::ScopedEnv dataHome("XDG_DATA_HOME", folder.MakeFolder("data"));
  Session session;
  ASSERT_TRUE(session.ReadStartupFiles(ExecutableFolder()));
  ASSERT_FALSE(session.courses().languages().empty());
  EXPECT_EQ(&session.practice().languages(), &session.courses().languages());
}

}  // namespace
}  // namespace pellimore

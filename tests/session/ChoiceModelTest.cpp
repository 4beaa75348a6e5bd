/*
 * Checks the model behind the choice of an exercise: a ChoiceModel is opened on a scratch folder,
 * driven by index, step, letter or number, and asked what is selected and whether Start is
 * allowed. The fixture supplies three known exercises and three layouts, while the plain tests
 * write their own files or name a folder that is not there. One of them loads the same files
 * through CTypingExercise as well, so that model and reader have to agree. EntryToSelect comes
 * last and needs no files, since it works on numbers alone.
 */
#include "session/ChoiceModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exercise/TypingExercise.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

// The entries are pushed straight into m_entries, so m_count has to be set by hand below; adding a
// name to the list means changing both.
CKeyboardLayouts ThreeLayouts() {
  CKeyboardLayouts layouts;
  for (const char* name : {"US", "French", "German"}) {
    KeyboardLayout layout;
    layout.m_name = name;
    layouts.m_entries.push_back(layout);
  }
  layouts.m_count = 3;
  return layouts;
}

// Three exercises, listed as "apple", "Banana", "Zürich".
class ChoiceModelTest : public ::testing::Test {
 protected:
  // Runs before each test, so a test may delete or rewrite a file without touching the others. The
  // names mix cases on purpose: by plain bytes "Banana" would come before "apple", because 'B' is
  // 0x42 and 'a' is 0x61, yet the tests expect apple at 0 and Banana at 1.
  void SetUp() override {
    folder_.Write("apple.txt", "Fruit\n=\nab cd\n");
    folder_.Write("Banana.txt", "Long\nfruit\n=\nxy\n");
    folder_.Write("Z\xC3\xBCrich.txt", "A town\n=\nq\n");
  }

  // Gives a new model with nothing selected. No courses are passed, so the entries are just the
  // three files and their indices stay 0 to 2.
  ChoiceModel Open() const { return ChoiceModel({folder_.path()}, ThreeLayouts()); }

  ScratchFolder folder_;
};

TEST_F(ChoiceModelTest, OpensWithNothingSelectedAndTheFirstLayout) {
  const ChoiceModel model = Open();
  ASSERT_EQ(model.entries().size(), 3u);
  EXPECT_EQ(model.selected(), -1);
  EXPECT_EQ(model.selectedEntry(), nullptr);
  EXPECT_FALSE(model.startAllowed());
  EXPECT_EQ(model.info().description, "");
  EXPECT_EQ(model.info().characters, 0);
  EXPECT_EQ(model.unreadableText(), "");
  // Unlike the exercise, which starts at -1, the layout starts on a real entry.
  EXPECT_EQ(model.layout(), 0);
  EXPECT_EQ(model.layoutNames(), (std::vector<std::string>{"US", "French", "German"}));
}

// From no selection a step of whatever size or sign lands on entry 0: 5 gives 0, not 4. After that
// the steps add up and are held within the list, so five times Down goes 0, 1, 2, 2, 2, and 1, 1,
// -9 goes 0, 1, 0.
TEST_F(ChoiceModelTest, StepsFromNoSelectionToTheFirstEntryThenAlongTheList) {
  const struct {
    const char* name;
    std::vector<int> steps;
    int selected;
  } kCases[] = {
      {.name = "first Down", .steps = {1}, .selected = 0},
      {.name = "first Up", .steps = {-1}, .selected = 0},
      {.name = "first Page Down", .steps = {5}, .selected = 0},
      {.name = "Down twice", .steps = {1, 1}, .selected = 1},
      {.name = "past the end", .steps = {1, 1, 1, 1, 1}, .selected = 2},
      {.name = "back past the start", .steps = {1, 1, -9}, .selected = 0},
  };
  for (const auto& c : kCases) {
    ChoiceModel model = Open();
    for (int step : c.steps) {
      model.Step(step);
    }
    EXPECT_EQ(model.selected(), c.selected) << c.name;
  }
}

TEST_F(ChoiceModelTest, SelectionShowsTheExerciseAndAllowsStart) {
  ChoiceModel model = Open();
  model.Select(1);
  ASSERT_NE(model.selectedEntry(), nullptr);
  EXPECT_EQ(model.selectedEntry()->name, "Banana");
  // The description keeps its line feeds and ends before the separator line.
  EXPECT_EQ(model.info().description, "Long\nfruit\n");
  EXPECT_EQ(model.info().characters, 3);  // the line feed counts
  EXPECT_TRUE(model.readable());
  EXPECT_TRUE(model.startAllowed());
}

// A file that goes away while the list is open shows why and allows no Start, in both
// front ends alike; one that can be read again brings Start back.
TEST_F(ChoiceModelTest, AnExerciseThatCanNoLongerBeReadSaysWhyAndAllowsNoStart) {
  // The model must be opened before the file is removed: the entry is then still listed at index
  // 1, and only reading it fails.
  ChoiceModel model = Open();
  std::filesystem::remove(folder_.File("Banana.txt"));
  model.Select(1);
  EXPECT_FALSE(model.readable());
  EXPECT_FALSE(model.startAllowed());
  EXPECT_TRUE(model.unreadableText().starts_with(kExerciseUnreadable)) << model.unreadableText();
  EXPECT_NE(model.unreadableText().find("No such file"), std::string::npos);

  folder_.Write("Banana.txt", "Back\n=\nxy\n");
  // There is no new Select here, so Refresh alone has to read the selected file again and clear
  // the earlier reason.
  model.Refresh();
  EXPECT_TRUE(model.startAllowed());
  EXPECT_EQ(model.unreadableText(), "");
}

// What the choice shows is what Start loads: the choice allows Start exactly when the
// exercise's reader finds text to type, and counts the characters that reader loads.
TEST(ChoiceModel, AllowsStartExactlyWhenTheReaderFindsTextToType) {
  // 37 is odd, so i * 37 + 11 runs through all 256 byte values in every 256 steps, and 600 steps
  // cover each at least twice, line feeds and zero bytes included. Only '=' is swapped for 1,
  // which leaves no line that could count as a separator.
  std::string binary;
  for (int i = 0; i < 600; ++i) {
    binary.push_back(static_cast<char>((i * 37 + 11) % 256 == '=' ? 1 : (i * 37 + 11) % 256));
  }
  // The rows sit on the edges of the format. "\r\n" after the separator is an empty line, but a
  // "\r" with no line feed after it is a character to type. After 255 characters of one line, a
  // '=' counts as the start of a line, so that row does have a separator.
  const struct {
    const char* name;
    std::string bytes;
    bool startAllowed;
    const char* refusal;  // a part of the reason, when Start is refused
  } kFiles[] = {
      {.name = "an = inside a description line",
       .bytes = "Describe a = b here.\ntext line one\ntext line two\n",
       .startAllowed = false,
       .refusal = "no separator line"},
      {.name = "binary bytes without a line that begins with =",
       .bytes = binary,
       .startAllowed = false,
       .refusal = "no separator line"},
      {.name = "only a separator",
       .bytes = "Only separator\n=====\n",
       .startAllowed = false,
       .refusal = "nothing to type"},
      {.name = "separator at the very end",
       .bytes = "d\n=====",
       .startAllowed = false,
       .refusal = "nothing to type"},
      {.name = "only empty lines after it",
       .bytes = "d\n=\n\r\n\n",
       .startAllowed = false,
       .refusal = "nothing to type"},
      {.name = "text on the separator line is not typed",
       .bytes = "d\n=====Hello\n",
       .startAllowed = false,
       .refusal = "nothing to type"},
      {.name = "an = inside the description, then a separator",
       .bytes = "2+2=4\n====\nab cd\n",
       .startAllowed = true,
       .refusal = ""},
      {.name = "a lone carriage return is typed",
       .bytes = "d\n=\n\r",
       .startAllowed = true,
       .refusal = ""},
      {.name = "a separator in the second piece of a long line",
       .bytes = std::string(255, 'd') + "=\nab\n",
       .startAllowed = true,
       .refusal = ""},
      {.name = "UTF-8 text",
       .bytes = "Caf\xC3\xA9\n=\n\xC3\xA7\xC3\xA0 va\n",
       .startAllowed = true,
       .refusal = ""},
  };
  for (const auto& c : kFiles) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("exercise.txt", c.bytes);
    ChoiceModel model({folder.path()}, CKeyboardLayouts{});
    model.Select(0);
    CTypingExercise loaded;
    const Status read = loaded.LoadExercise(folder.File("exercise.txt"));
    EXPECT_EQ(model.startAllowed(), c.startAllowed);
    // Both sides are worked out separately from the same file. A file with a separator and nothing
    // after it loads without error but holds 0 characters, so read.ok() alone would not be enough.
    EXPECT_EQ(model.startAllowed(), read.ok() && loaded.sourceLines().TotalChars() > 0);
    EXPECT_EQ(model.info().hasSeparator, read.ok());
    EXPECT_EQ(model.info().charactersToType, loaded.sourceLines().TotalChars());
    if (!c.startAllowed) {
      EXPECT_NE(model.startRefusal().find(c.refusal), std::string::npos) << model.startRefusal();
    } else {
      EXPECT_EQ(model.startRefusal(), "");
    }
  }
}

// The calls build on each other: b goes to 1, Z to 2, and A has to wrap round from the last entry
// to 0. No name starts with q, so the selection stays where it was.
TEST_F(ChoiceModelTest, ALetterSelectsTheNextNameStartingWithItInEitherCase) {
  ChoiceModel model = Open();
  model.SelectByLetter(U'b');
  EXPECT_EQ(model.selected(), 1);
  model.SelectByLetter(U'Z');
  EXPECT_EQ(model.selected(), 2);
  model.SelectByLetter(U'A');
  EXPECT_EQ(model.selected(), 0);
  model.SelectByLetter(U'q');
  EXPECT_EQ(model.selected(), 0);
}

// Typed digits jump to the exercise of that number, as in a file manager.
TEST(ChoiceModel, ANumberSelectsTheExerciseOfThatNumber) {
  ScratchFolder folder;
  for (const char* name :
       {"01 Home row.txt", "02 Top row.txt", "29 Prose.txt", "3 Other.txt", "Notes.txt"}) {
    folder.Write(name, "d\n=\nab\n");
  }
  const struct {
    const char* digits;
    bool found;
    const char* selected;
  } kCases[] = {
      {"29", true, "29 Prose"}, {"2", true, "02 Top row"},   {"02", true, "02 Top row"},
      {"3", true, "3 Other"},   {"7", false, "01 Home row"}, {"", false, "01 Home row"},
  };
  for (const auto& c : kCases) {
    // Each row starts from entry 0, so a number that is not found shows as an unmoved selection.
    // "2" must give "02 Top row" and not "29 Prose": the whole number is compared, not its first
    // digits.
    ChoiceModel model({folder.path()}, CKeyboardLayouts{});
    model.Select(0);
    EXPECT_EQ(model.SelectByNumber(c.digits), c.found) << c.digits;
    EXPECT_EQ(model.selectedEntry()->name, c.selected) << c.digits;
  }
}

// Steps are held at the last layout, so 1 + 5 gives 2. An unknown name or an index past the end
// drops the pick to -1, and a step from there lands on 0, as it does for exercises.
TEST_F(ChoiceModelTest, LayoutIsPickedByStepOrNameAndAnUnknownNamePicksNone) {
  ChoiceModel model = Open();
  model.StepLayout(1);
  EXPECT_EQ(model.layout(), 1);
  model.StepLayout(5);
  EXPECT_EQ(model.layout(), 2);
  model.PickLayoutNamed("Klingon");
  EXPECT_EQ(model.layout(), -1);
  model.StepLayout(-1);
  EXPECT_EQ(model.layout(), 0);
  model.PickLayoutNamed("French");
  EXPECT_EQ(model.layout(), 1);
  model.PickLayout(7);
  EXPECT_EQ(model.layout(), -1);
}

TEST(ChoiceModel, AMissingFolderAndNoLayoutsOfferNothing) {
  ChoiceModel model({"/nonexistent/pellimore/exercises"}, CKeyboardLayouts{});
  // With an empty list a step has no first entry to land on, so both indices stay at -1.
  model.Step(1);
  model.StepLayout(1);
  EXPECT_EQ(model.selected(), -1);
  EXPECT_EQ(model.layout(), -1);
  EXPECT_FALSE(model.startAllowed());
}

// The one rule both front ends open a choice by.
TEST(EntryToSelect, LeadsOnAfterAnExerciseTypedToItsEndAndRepeatsOneEndedEarly) {
  struct Case {
    const char* name;
    int entries;
    int offered;
    LastExercise last;
    int expected;
  };
  // The rows fix an order of precedence. An offered index inside the list wins; otherwise the last
  // exercise counts, moved on by one if it was typed to its end and does not repeat, but never
  // past the end: entry 4 of 5 stays 4. A last entry outside the list is not clamped but gives 0,
  // and an empty list gives -1.
  const Case cases[] = {
      {"nothing typed yet", 5, -1, {}, 0},
      {"nothing listed", 0, -1, {.entry = 2, .typedToEnd = true}, -1},
      {"typed to its end", 5, -1, {.entry = 2, .typedToEnd = true}, 3},
      {"ended early", 5, -1, {.entry = 2, .typedToEnd = false}, 2},
      {"the last of the list typed to its end", 5, -1, {.entry = 4, .typedToEnd = true}, 4},
      {"practice, however it ended", 5, -1, {.entry = 0, .typedToEnd = true, .repeats = true}, 0},
      {"a test stopped early", 5, -1, {.entry = 1, .repeats = true}, 1},
      {"the command line's file first", 5, 3, {.entry = 0, .typedToEnd = true}, 3},
      {"an offer past the list", 5, 7, {.entry = 1}, 1},
      {"a last one past the list", 5, -1, {.entry = 9, .typedToEnd = true}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryToSelect(c.entries, c.offered, c.last), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pellimore

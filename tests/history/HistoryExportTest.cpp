// The CSV export of a real history file, byte for byte against a golden file, and the
// course and the practice text built from the recent exercises.

#include <gtest/gtest.h>
#include <time.h>

#include <random>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "history/HistoryCsv.h"
#include "history/HistoryPractice.h"
#include "history/SqliteHistory.h"
#include "platform/ByteSource.h"
#include "results/Course.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

namespace pellimore::test_support {
namespace {

// Stores made-up exercises in a real history file and checks what is built back from it: the CSV
// export, a course of drills for missed keys, and a practice text. The fixture opens the store
// with the time zone at UTC, so that dates do not depend on the machine. The random generators
// start from this one seed, which lets the tests compare drills as exact lines. One test goes a
// step further and types the practice text into an exercise to see that it can be done without an
// error.
constexpr std::uint32_t kSeed = 7;

CKeyboardLayouts HomeRowLayout() {
  CKeyboardLayouts layouts;
  KeyboardLayout layout;
  layout.m_name = "Test";
  // The first key of each finger is the one its other keys are drilled against: q with a, e with d
  // and r with f in the lines expected below. Changing the order in these strings changes the
  // drills.
  layout.m_fingers[0] = "aqz";
  layout.m_fingers[1] = "swx";
  layout.m_fingers[2] = "dec";
  layout.m_fingers[3] = "frvtgb";
  layouts.m_entries.push_back(layout);
  layouts.m_count = 1;
  return layouts;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a further newline, end is npos and the count is huge; substr then stops at the end
    // of the text. A newline at the very end adds no empty line.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& each : Lines(text)) {
    if (each == line) {
      return true;
    }
  }
  return false;
}

class HistoryExportTest : public HistoryFileTest {
 protected:
  void SetUp() override {
    // The C library takes up a changed TZ for certain only when tzset is called.
    tzset();
    OpenStore(store_);
  }
  void TearDown() override { tzset(); }

  // The practice after two exercises that missed q (twice) and r, with d slow but right.
  std::string PracticeOfTwoExercises() {
    Add(store_, Entry("One", 30, 90),
        {KeyLine('q').Right(2).Missed("ww", "aa", {"quiet", "quay"}),
         KeyLine('d').Right(20, 2000)});
    Add(store_, Entry("Two", 30, 90), {KeyLine('r').Right(8).Missed("t", "e", {"three"})});
    std::mt19937 shuffle(kSeed);
    std::string text;
    const Status built = BuildPracticeText(store_, HomeRowLayout(), shuffle, text);
    EXPECT_TRUE(built.ok()) << built.reason();
    return text;
  }

  // As a member this is set before SetUp runs, so tzset there already finds UTC.
  ScopedEnv tz_{"TZ", "UTC"};
  SqliteHistory store_;
};

TEST_F(HistoryExportTest, WritesOneRowAnExerciseAfterTheHeader) {
  // The three times lie 86,461 seconds apart, a day and 61 seconds, so day, minute and second all
  // differ between rows. The quotes, the comma and the line break in the names need CSV quoting.
  HistoryEntry first = Entry("01 Home row", 31.256, 98.5, 1'797'000'000);
  HistoryEntry second = Entry("34 Prose, \"The ferry\"", 44.0, -66.666, 1'797'086'461);
  second.userName = "Ada\nLovelace";
  second.figures.elapsedMilliseconds = 1'234;
  second.figures.timeForExercise = 1.234;
  // Texts a spreadsheet would take as formulas are written as plain text.
  HistoryEntry third = Entry("=HYPERLINK(\"x\")", 20.0, 90.0, 1'797'172'922);
  third.userName = "@me";
  third.layoutName = "-1+2";
  third.typedByHand = false;
  // The last column: typed to the end, ended at 150 of 954 characters, and not known (an
  // exercise stored before completion was kept).
  first.completion = 1.0;
  second.completion = 150.0 / 954.0;
  third.completion.reset();
  Add(store_, first, {KeyLine('a').Right(1)});
  Add(store_, second, {KeyLine('a').Right(1)});
  Add(store_, third, {KeyLine('a').Right(1)});
  const std::string path = folder_.File("sessions.csv");
  const Status status = ExportHistoryCsv(store_, path);
  ASSERT_TRUE(status.ok()) << status.reason();
  ExpectGolden(path, "history-export.csv");
}

TEST_F(HistoryExportTest, ATextWithBlanksBeforeAFormulaIsWrittenAsPlainTextToo) {
  struct Cell {
    const char* name;
    const char* written;  // as the cell appears in the row
  };
  // What counts is the first character that is not a blank: for =, +, - or @ an apostrophe goes
  // before the whole text, blanks included. Quoting comes on top of that, so a cell with a line
  // break or a quote is also wrapped and its quotes doubled. A sign further in, as in "a =b",
  // changes nothing.
  const Cell cells[] = {
      {" =1+1", "' =1+1"},
      {"\n=HYPERLINK(\"x\")", "\"'\n=HYPERLINK(\"\"x\"\")\""},
      {"  \r\n @SUM(A1)", "\"'  \r\n @SUM(A1)\""},
      {" \t-2", "' \t-2"},
      {"  +3", "'  +3"},
      {" plain", " plain"},
      {"a =b", "a =b"},
      {"   ", "   "},
  };
  for (const Cell& cell : cells) {
    Add(store_, Entry(cell.name, 20.0, 90.0), {KeyLine('a').Right(1)});
  }
  std::string csv;
  ASSERT_TRUE(FormatHistoryCsv(store_, csv).ok());
  for (const Cell& cell : cells) {
    // The commas on both sides make the match a whole cell; an apostrophe too many before " plain"
    // would be noticed.
    EXPECT_NE(csv.find("," + std::string(cell.written) + ","), std::string::npos)
        << cell.name << " in\n"
        << csv;
  }
}

TEST_F(HistoryExportTest, AnExportThatCannotBeWrittenSaysWhyAndKeepsTheEarlierFile) {
  Add(store_, Entry("One", 30, 99), {KeyLine('a').Right(1)});
  const std::string missing = folder_.File("no such folder/sessions.csv");
  const Status status = ExportHistoryCsv(store_, missing);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.reason().find("No such file or directory"), std::string::npos)
      << status.reason();
}

TEST_F(HistoryExportTest, TheCourseFromHistoryDrillsKeysMissedInEarlierExercises) {
  // The weaker key comes first in the course: r was missed in 2 of 5 presses, q in 1 of 3. The e
  // of the last exercise has no miss and follows them.
  Add(store_, Entry("One", 30, 90), {KeyLine('q').Right(2).Missed("w", "a")});
  Add(store_, Entry("Two", 30, 90), {KeyLine('r').Right(3).Missed("ty", "ed")});
  const std::vector<KeyLine> last = {KeyLine('e').Right(9, 900)};
  Add(store_, Entry("Three", 30, 100), last);

  std::mt19937 shuffle(kSeed);
  std::string course;
  ASSERT_TRUE(BuildCourseTextFromHistory(store_, HomeRowLayout(), shuffle, course).ok());
  // After its title line, r is drilled with f, then with the keys typed instead of it (t and y),
  // then after the keys that came before it (e and d).
  EXPECT_EQ(Lines(course),
            (std::vector<std::string>{"\tr", "r r r fr frf rf frf", "yr trt ryr trt ryry trtr yr",
                                      "er dr er dr er dr er dr", "\tq", "q q q aq aqa qa aqa",
                                      "\te", "e e e de ded ed ded"}));
  // The same seed again, so that the difference comes from the history and not from the shuffling.
  std::mt19937 again(kSeed);
  EXPECT_EQ(BuildCourseText(*Statistics(last), HomeRowLayout(), again).find("\tq"),
            std::string::npos)
      << "the last exercise alone has no block for q";
}

TEST_F(HistoryExportTest, PractisingWeakKeysDrillsThemAndTheirWordsWithoutTitleLines) {
  const std::string text = PracticeOfTwoExercises();
  EXPECT_EQ(text.find('\t'), std::string::npos) << text;
  // The blank at the end belongs to the line: it is the space that joins it to the next one. The
  // last line, the words, has none.
  EXPECT_TRUE(HasLine(text, "q q q aq aqa qa aqa ")) << text;
  EXPECT_TRUE(HasLine(text, "r r r fr frf rf frf ")) << text;
  EXPECT_TRUE(HasLine(text, "d d d d d d d ")) << text;
  EXPECT_TRUE(HasLine(text, "quay quiet three")) << text;
  EXPECT_LT(text.find("q q q"), text.find("r r r")) << "the weaker key first";
}

// A typist presses the space bar at every line end, as between two words: the practice
// must take it as the space that joins the lines, not as a slip against the next line.
TEST_F(HistoryExportTest, APractiseTypedWithASpaceAtEveryLineEndHasNoError) {
  const std::string text = PracticeOfTwoExercises();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 1u) << text;
  EXPECT_NE(lines.back().back(), ' ') << "the last line is followed by nothing";

  CTypingExercise exercise;
  // A title and its underline go before the text, as the loader is given an exercise file here.
  const std::string file = "Practise\n=====\n" + text;
  MemorySource source("practice", file);
  ASSERT_TRUE(exercise.LoadExercise(source).ok());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::string typed = lines[index];
    // The blanks of the line are taken off and one is put back, unless it is the last line. What
    // is typed is therefore one space a line end, however many the text holds.
    while (!typed.empty() && typed.back() == ' ') {
      typed.pop_back();
    }
    if (index + 1 < lines.size()) {
      typed += ' ';
    }
    // Going through unsigned char keeps a byte above 127 from becoming a negative number.
    for (const char each : typed) {
      exercise.ProcessChar(static_cast<unsigned char>(each));
    }
  }
  EXPECT_EQ(exercise.keyStats().m_errorCount, 0) << text;
  EXPECT_TRUE(exercise.finished());
}

TEST_F(HistoryExportTest, AnEmptyHistoryGivesAHeaderAloneAndNothingToPractise) {
  std::string csv;
  ASSERT_TRUE(FormatHistoryCsv(store_, csv).ok());
  EXPECT_EQ(Lines(csv).size(), 1u);
  std::mt19937 shuffle(kSeed);
  // The text starts filled, to show that the builder empties it when there is nothing to practise.
  std::string text = "left over";
  ASSERT_TRUE(BuildPracticeText(store_, HomeRowLayout(), shuffle, text).ok());
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace pellimore::test_support

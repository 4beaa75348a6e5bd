#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ManualClock.h"
#include "results/Course.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/Translation.h"

namespace pellimore {
namespace {

using test_support::ReadBytes;
using test_support::ScratchFolder;
using test_support::WriteBytes;

// A layout whose finger strings start with f (t, r, g), j (h, n), d (e) and a; every other
// key has no finger, so FirstKeyOfFinger answers 0.
CKeyboardLayouts SmallLayout() {
  CKeyboardLayouts layouts;
  KeyboardLayout layout;
  layout.m_name = "small";
  // The first character of each string is the key the others are paired with: t sits in "frtgvb"
  // and is drilled as "ft", o sits in "lo." and is drilled as "lo". The letter a heads its own
  // string, so it has no partner and is simply repeated.
  layout.m_fingers = {"aqz", "dec", "frtgvb", "jhynmu", "kic", "lo.", ";p/", "", ""};
  layouts.m_entries.push_back(layout);
  // The count is kept by hand beside the list and has to match its size.
  layouts.m_count = 1;
  layouts.m_current = 0;
  return layouts;
}

// A newline at the very end adds no empty line, so the line counts in the tests are counts of
// written lines. The tab of a title line is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

// The keys of the title lines, in order.
std::string BlockKeys(const std::string& course) {
  std::string keys;
  for (const std::string& line : Lines(course)) {
    // A title is a tab and one character. Drill lines have no tab in front, so they cannot be
    // taken for titles.
    if (line.size() == 2 && line[0] == '\t') {
      keys += line[1];
    }
  }
  return keys;
}

// Sets the three numbers only. The count tables and the word list keep what they had, and the
// total in m_errorCount is left to the caller.
void SetRecord(CKeyStatistics& stats, int code, int correct, int errors, int totalTime) {
  stats.m_records[code].m_correct = correct;
  stats.m_records[code].m_errors = errors;
  stats.m_records[code].m_totalTime = totalTime;
}

// Counts that rank the characters of `ranking` in the order given.
void SetRanking(CharCounts& counts, const std::string& ranking) {
  for (std::size_t i = 0; i < ranking.size(); ++i) {
    // "abc" gives a 3, b 2 and c 1, so no two counts tie and the order is certain. An empty string
    // leaves the table as it was.
    counts.m_counts[static_cast<unsigned char>(ranking[i])] = static_cast<int>(ranking.size() - i);
  }
}

// t mistyped 3 times (r twice, y once; after s twice, after a once) in first and best;
// the other keys typed without error, slowest first: h e a n o, then the space.
CKeyStatistics WorkedExample() {
  CKeyStatistics stats;
  // Total times are written as presses times mean, so the second factor is the mean by which the
  // keys without errors are ranked.
  SetRecord(stats, 't', 20, 3, 20 * 180);
  stats.m_records['t'].m_typedInstead.m_counts['r'] = 2;
  stats.m_records['t'].m_typedInstead.m_counts['y'] = 1;
  stats.m_records['t'].m_typedBefore.m_counts['s'] = 2;
  stats.m_records['t'].m_typedBefore.m_counts['a'] = 1;
  // Each word has a comma on both sides, including the first and the last.
  stats.m_records['t'].m_wordList = ",first,best,";
  SetRecord(stats, 'h', 10, 0, 10 * 300);
  SetRecord(stats, 'e', 10, 0, 10 * 250);
  SetRecord(stats, 'a', 10, 0, 10 * 200);
  SetRecord(stats, 'n', 10, 0, 10 * 150);
  SetRecord(stats, 'o', 10, 0, 10 * 120);
  // The fastest key, so it ranks behind the five letters and the six blocks are t, h, e, a, n and
  // o.
  SetRecord(stats, ' ', 10, 0, 10 * 100);
  stats.m_errorCount = 3;
  return stats;
}

TEST(CourseTest, WorkedExampleBlocks) {
  const CKeyboardLayouts layouts = SmallLayout();
  const CKeyStatistics stats = WorkedExample();
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::mt19937 shuffle(seed);
    const std::vector<std::string> lines = Lines(BuildCourseText(stats, layouts, shuffle));
    // The block for t has all five lines. The other five keys have no errors and get only a title
    // and a pair line: 5 + 5 * 2 = 15.
    ASSERT_EQ(lines.size(), 15u) << seed;
    EXPECT_EQ(lines[0], "\tt");
    EXPECT_EQ(lines[1], "t t t ft ftf tf ftf");
    EXPECT_EQ(lines[2], "rt yty trt yty trtr ytyt rt");
    EXPECT_EQ(lines[3], "st at st at st at st at");

    // Three passes over the two words: each of the first two passes holds both words, the
    // third adds one that takes the line past 25 characters.
    const std::vector<std::string> words = Words(lines[4]);
    ASSERT_EQ(words.size(), 5u) << lines[4];
    // Compared within a pass only. A new pass is shuffled afresh and may begin with the word that
    // ended the one before, so words 1 and 2 may be equal.
    EXPECT_NE(words[0], words[1]);
    EXPECT_NE(words[2], words[3]);
    for (const std::string& word : words) {
      EXPECT_TRUE(word == "first" || word == "best") << lines[4];
    }
    EXPECT_GT(lines[4].size(), 25u);

    const std::vector<std::string> rest(lines.begin() + 5, lines.end());
    EXPECT_EQ(rest,
              (std::vector<std::string>{"\th", "h h h jh jhj hj jhj", "\te", "e e e de ded ed ded",
                                        "\ta", "a a a a a a a", "\tn", "n n n jn jnj nj jnj", "\to",
                                        "o o o lo lol ol lol"}));
  }
}

struct DrillCase {
  const char* name;
  const char* typedInstead;
  const char* typedBefore;
  std::vector<std::string> drills;  // the lines after the title and the pair line
};

void PrintTo(const DrillCase& c, std::ostream* out) {
  *out << c.name;
}

// Substitutes are taken four at a time, and a group of one writes nothing: the e of "abcde" is
// dropped, while "ef" makes a second line. Short groups are filled by starting again, so "abc" is
// drilled as a, b, c, a and "ef" as e, f, e, f. At most four preceding characters are used, which
// is why t is missing from the last case, and they repeat until there are eight pairs.
const DrillCase kDrillCases[] = {
    {"FiveSubstitutesOneGroup", "abcde", "", {"ak bkb kck dkd kakc bkdk ak"}},
    {"SixSubstitutesTwoGroups",
     "abcdef",
     "",
     {"ak bkb kck dkd kakc bkdk ak", "ek fkf kek fkf keke fkfk ek"}},
    {"ThreeSubstitutesRepeatTheFirst", "abc", "", {"ak bkb kck aka kakc bkak ak"}},
    {"OneSubstituteNoLine", "a", "", {}},
    {"TwoPrecedingCharacters", "", "ab", {"ak bk ak bk ak bk ak bk"}},
    {"BothTables", "xy", "pqrst", {"xk yky kxk yky kxkx ykyk xk", "pk qk rk sk pk qk rk sk"}},
};

class DrillTest : public ::testing::TestWithParam<DrillCase> {};

// k is in no finger string, so its pair line is the key alone, seven times.
TEST_P(DrillTest, WritesTheDrillLines) {
  const DrillCase& c = GetParam();
  CKeyStatistics stats;
  // One error is enough to get k a block. No other key has a record, so the course is this block
  // alone.
  SetRecord(stats, 'k', 1, 1, 0);
  SetRanking(stats.m_records['k'].m_typedInstead, c.typedInstead);
  SetRanking(stats.m_records['k'].m_typedBefore, c.typedBefore);
  std::mt19937 shuffle(1);

  std::vector<std::string> expected = {"\tk", "k k k k k k k"};
  expected.insert(expected.end(), c.drills.begin(), c.drills.end());
  EXPECT_EQ(Lines(BuildCourseText(stats, CKeyboardLayouts{}, shuffle)), expected);
}

INSTANTIATE_TEST_SUITE_P(Course, DrillTest, ::testing::ValuesIn(kDrillCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SelectionCase {
  const char* name;
  const char* errorKeys;  // in ranked order: fewer errors further on
  const char* cleanKeys;  // slowest first
  const char* blocks;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
  *out << c.name;
}

// Keys with errors all get a block, even ten of them, and the slowest clean keys fill up to six.
// The space can take one of the six places but is not drilled: after x, y and z come a, the space
// and b, which leaves five blocks. With four keys in all there are four blocks.
const SelectionCase kSelectionCases[] = {
    {"ThreeErrorKeysAmongADozen", "xyz", "abcdefghi", "xyzabc"},
    {"SpaceAmongTheSix", "xyz", "a bcdefgh", "xyzab"},
    {"TenErrorKeys", "qwertyuiop", "asd", "qwertyuiop"},
    {"FourCleanKeys", "", "dcba", "dcba"},
};

class SelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTest, DrillsEveryErrorKeyAndMakesUpSix) {
  const SelectionCase& c = GetParam();
  CKeyStatistics stats;
  const std::string errorKeys = c.errorKeys;
  for (std::size_t i = 0; i < errorKeys.size(); ++i) {
    // Correct presses and times are equal, so only the falling error counts 20, 19, 18 can decide
    // the order.
    SetRecord(stats, errorKeys[i], 10, static_cast<int>(20 - i), 1000);
  }
  const std::string cleanKeys = c.cleanKeys;
  for (std::size_t i = 0; i < cleanKeys.size(); ++i) {
    // Ten presses each with means of 500, 490, 480 and so on, so the string runs from slowest to
    // fastest.
    SetRecord(stats, cleanKeys[i], 10, 0, static_cast<int>(10 * (500 - 10 * i)));
  }
  std::mt19937 shuffle(1);
  EXPECT_EQ(BlockKeys(BuildCourseText(stats, SmallLayout(), shuffle)), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Course, SelectionTest, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> WordLines(const std::string& wordList, unsigned seed) {
  CKeyStatistics stats;
  SetRecord(stats, 'k', 1, 1, 0);
  stats.m_records['k'].m_wordList = wordList;
  std::mt19937 shuffle(seed);
  std::vector<std::string> lines = Lines(BuildCourseText(stats, CKeyboardLayouts{}, shuffle));
  // Both count tables are empty, so once the title and the pair line are gone only word lines are
  // left.
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

TEST(WordLinesTest, OneWordWritesNoLine) {
  EXPECT_TRUE(WordLines(",the,", 1).empty());
  // A lone comma is a list without words.
  EXPECT_TRUE(WordLines(",", 1).empty());
}

TEST(WordLinesTest, TwoShortWordsRunUntilOneLineIsWritten) {
  for (unsigned seed = 0; seed < 20; ++seed) {
    const std::vector<std::string> lines = WordLines(",the,that,", seed);
    ASSERT_EQ(lines.size(), 1u) << seed;
    // One pass, "the that", is far too short, so the list is gone through again until the line
    // passes 25 characters.
    EXPECT_GT(lines[0].size(), 25u);
    EXPECT_LE(lines[0].size(), 40u);
    for (const std::string& word : Words(lines[0])) {
      EXPECT_TRUE(word == "the" || word == "that") << lines[0];
    }
  }
}

TEST(WordLinesTest, LongLinesAreCutAtFortyEvenInsideAWord) {
  for (unsigned seed = 0; seed < 20; ++seed) {
    const std::vector<std::string> lines =
        WordLines(",supercalifragilistic,pneumonoultramicroscopic,", seed);
    // Without this the loop below would pass on an empty result.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      // The words have 20 and 24 letters. Neither passes 25 alone, and both with a space make 45,
      // so the line is cut to 40 in the middle of the second word.
      EXPECT_EQ(line.size(), 40u) << line;
      EXPECT_NE(line.back(), ' ');
    }
  }
}

// A typed exercise with misses on t and e, through the keystroke processing, to the file.
// The same bytes in the C locale and under a German one, whose LC_NUMERIC has a decimal comma.
TEST(CourseGoldenTest, ScriptedExerciseMatchesGoldenFile) {
  for (const char* locale : {"C", test_support::kGermanLocale}) {
    SCOPED_TRACE(locale);
    const test_support::Translated translated(locale, "en");
    ScratchFolder folder;
    WriteBytes(folder.File("exercise.txt"),
               "Rest test\n=====\nthe best first test of the rest that was set\n");
    ManualClock clock(5000);
    CTypingExercise exercise;
    ASSERT_TRUE(exercise.LoadExercise(folder.File("exercise.txt")));
    const std::string typed = "rhe besr firsy tesr of thw resy thar was sey";
    for (std::size_t i = 0; i < typed.size(); ++i) {
      clock.Advance(static_cast<Tick>(100 + (i * 37) % 200));
      exercise.ProcessChar(static_cast<unsigned char>(typed[i]));
    }

    const std::string path = folder.File("course");
    std::mt19937 shuffle(20261217);
    const Status status = WriteCourse(exercise.keyStats(), path, SmallLayout(), shuffle);
    ASSERT_TRUE(status) << status.reason();
    test_support::ExpectGolden(path, "results-course.txt");
  }
}

}  // namespace
}  // namespace pellimore
